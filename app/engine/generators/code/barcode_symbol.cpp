/*
 * Describes a barcode as a set of parameters and turns it into shapes for a canvas size. Stored
 * values are read by position, with the sizes clamped on reading; the encoder then checks and
 * completes the text, and each run of dark modules becomes one rectangle. Nothing is cached, so
 * each request for a geometry or a module count encodes the text again. A text that cannot be
 * encoded gives an empty geometry and a span of 0.
 */
#include "engine/generators/code/barcode_symbol.h"

#include "engine/generators/code/code_fields.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// Positions in the schema's field list. The order must match the list in schema(), or a value
// would be read as another field.
enum BarField : size_t { barFData, barFSymbology, barFShowText, barFTextHeight, barFBarWidthScale, barFQuietZone };

// Keeps the table's order, which is that of the enum, because namedAt casts a name's position to a
// BarcodeSymbology.
std::vector<std::string> symbologyNames() {
    std::vector<std::string> names;
    for (const BarcodeSymbologyInfo& info : symbologyTable()) names.emplace_back(info.name);
    return names;
}

}  // namespace

const ParamsSchemaPtr& BarcodeSymbol::schema() {
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "barcode", {
                       code_fields::text("data", "5901234123457"),
                       code_fields::named("symbology", symbologyNames()),
                       {"showText", ParamFieldKind::boolField, Json(true)},
                       {"textHeight", ParamFieldKind::doubleField, Json(0.18)},
                       {"barWidthScale", ParamFieldKind::doubleField, Json(1.0)},
                       {"quietZone", ParamFieldKind::intField, Json(10)},
                   });
    return instance;
}

// Schemas are compared by address, so values of an equal but separately made schema also give way
// to the defaults. The comparison is complete before the chosen branch moves `values`.
BarcodeSymbol::BarcodeSymbol(ParamValues values)
    : _values(&values.schema() == schema().get() ? std::move(values) : schema()->defaults()) {}

std::string BarcodeSymbol::data() const { return _values.at(barFData).get<std::string>(); }
BarcodeSymbology BarcodeSymbol::symbology() const { return code_fields::namedAt<BarcodeSymbology>(_values, barFSymbology); }
bool BarcodeSymbol::showText() const { return _values.at(barFShowText).get<bool>(); }

double BarcodeSymbol::effectiveTextHeight() const {
    return showText() ? std::clamp(_values.at(barFTextHeight).get<double>(), 0.0, 0.5) : 0.0;
}

double BarcodeSymbol::effectiveBarWidthScale() const {
    return std::clamp(_values.at(barFBarWidthScale).get<double>(), 0.2, 1.0);
}

int BarcodeSymbol::effectiveQuietZone() const {
    // Clamped while still 64 bits wide, so a huge stored number cannot wrap when narrowed to int.
    return int(std::clamp<int64_t>(_values.at(barFQuietZone).get<int64_t>(), 0, 40));
}

// Drops the reason for a refusal; encode() still gives it.
std::optional<std::string> BarcodeSymbol::encodedData() const {
    BarcodeEncodeResult result = encode();
    if (std::string* text = std::get_if<std::string>(&result)) return std::move(*text);
    return std::nullopt;
}

std::optional<int> BarcodeSymbol::moduleCount() const {
    const std::optional<std::string> text = encodedData();
    if (!text) return std::nullopt;
    const std::optional<std::vector<bool>> modules = barcodeModules(*text, symbology());
    if (!modules || modules->empty()) return std::nullopt;
    return int(modules->size());
}

int BarcodeSymbol::spanModules() const {
    const std::optional<int> count = moduleCount();
    // The quiet zone counts on both sides: an EAN-13 has 95 modules, so with the default of 10 it
    // spans 115.
    return count ? *count + 2 * effectiveQuietZone() : 0;
}

CodeGeometry BarcodeSymbol::geometryFor(QSizeF size) const {
    const double w = size.width();
    const double h = size.height();
    const std::optional<std::string> text = encodedData();
    // Written as !(w > 0) so that NaN is turned down too, which w <= 0 would let through.
    if (!text || !(w > 0) || !(h > 0)) return {};
    const std::optional<std::vector<bool>> modules = barcodeModules(*text, symbology());
    if (!modules || modules->empty()) return {};
    const int q = effectiveQuietZone();
    const int count = int(modules->size()) + 2 * q;
    // The quiet zone shares the width with the bars: 95 modules and q = 10 make 115 columns, so a
    // canvas 230 wide gives z = 20 and leaves 190 for the bars, 2 to a module.
    const double z = w / count * q;
    CodeGeometry g;
    g.bounds = QRectF(0, 0, w, h);
    g.symbolRect = QRectF(QPointF(z, 0), QPointF(w - z, h));
    const double band = effectiveTextHeight() * h;
    const double barsHeight = h - band;
    if (!(g.symbolRect.width() > 0) || !(barsHeight > 0)) return {};
    const double unit = g.symbolRect.width() / double(modules->size());
    // Neighbouring dark modules become one rectangle, so no seam shows inside a bar and the width
    // scale narrows the bar as a whole. Light modules only move i on.
    for (size_t i = 0; i < modules->size();) {
        if (!(*modules)[i]) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < modules->size() && (*modules)[end]) ++end;
        const double barWidth = double(end - i) * unit;
        // Half of the removed width comes off each side, which keeps the bar centred: a bar 4 wide
        // at a scale of 0.5 loses 1 on the left and 1 on the right.
        const double inset = barWidth * (1 - effectiveBarWidthScale()) / 2;
        const double left = g.symbolRect.left() + double(i) * unit;
        g.shapes.push_back({CodeRect{QRectF(QPointF(left + inset, 0), QPointF(left + barWidth - inset, barsHeight))},
                            CodeInk::module});
        i = end;
    }
    if (g.shapes.empty()) return {};
    if (band > 0)
        g.textBand = CodeTextBand{QString::fromStdString(*text),
                                  QRectF(QPointF(g.symbolRect.left(), h - band), QPointF(g.symbolRect.right(), h))};
    return g;
}

}  // namespace vd
