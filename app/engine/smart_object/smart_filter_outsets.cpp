/*
 * Turns filter settings into margins and applies them to rectangles. Each entry yields insets, the
 * stack adds and caps them, and smartFilterPaintRect scales them into the layer.
 * smartObjectDrawRects does the matching work for a raster that already carries padding. Both grow
 * only the sides where the placement reaches the content's edge, so a cropped side gets no margin.
 */
#include "engine/smart_object/smart_filter_outsets.h"

#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/wire/filter_wire_codec.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

// Lets rounding in the placement still count as touching the edge.
constexpr double kEdgeSlack = 0.5;

// Geometry needs the values' form only: whether a named map picture is loaded does not matter.
std::optional<FilterValues> geometryValues(const FilterSpec& spec, const Json& wire) {
    // The callback reports every named picture as present, so a missing one does not make the
    // decoding fail.
    const WireResult decoded = valuesFromWire(spec, wire, [](std::string_view) { return true; });
    if (const auto* ok = std::get_if<WireOk>(&decoded)) return ok->values;
    return std::nullopt;
}

// Zoom scales each side's distance from the centre; other methods sweep a circle through the
// farthest corner. A 200 by 100 source spun about its middle has r of about 111.8, so 11.8 left
// and right and 61.8 above and below.
SmartFilterInsets radialBlurOutset(const FilterValues& values, QSizeF source) {
    const double width = source.width(), height = source.height();
    const PointValue& center = values.point("center");
    const double e = center.x * width, g = center.y * height;
    if (values.choice("method") == "zoom") {
        const double l = 1 - values.number("amount") / 200;
        // Amount 50 gives l = 0.75 and a third of the distance; amount 100 gives the whole
        // distance. From amount 200 on l is no longer positive, and m is held at 1 to avoid
        // dividing by zero or turning negative.
        const double m = (l > 0 || std::isnan(l)) ? 1 / l - 1 : 1;
        return {e * m, g * m, (width - e) * m, (height - g) * m};
    }
    double r = 0;
    for (const QPointF corner : {QPointF(0, 0), QPointF(width, 0), QPointF(0, height), QPointF(width, height)})
        r = std::max(r, std::hypot(corner.x() - e, corner.y() - g));
    // A centre outside the source can lie farther from an edge than r reaches, hence the floor at
    // 0.
    return {std::max(0.0, r - e), std::max(0.0, r - g), std::max(0.0, r - (width - e)),
            std::max(0.0, r - (height - g))};
}

// The amounts of insets a placement takes: a side only where src reaches the content's edge.
SmartFilterInsets reachingSides(const SmartFilterInsets& insets, const QRectF& src, QSizeF content) {
    return {src.left() <= kEdgeSlack ? insets.left : 0, src.top() <= kEdgeSlack ? insets.top : 0,
            src.right() >= content.width() - kEdgeSlack ? insets.right : 0,
            src.bottom() >= content.height() - kEdgeSlack ? insets.bottom : 0};
}

QRectF grown(const QRectF& rect, const SmartFilterInsets& by, double kx, double ky) {
    return rect.adjusted(-by.left * kx, -by.top * ky, by.right * kx, by.bottom * ky);
}

}  // namespace

SmartFilterInsets smartFilterEntryOutset(const SmartFilterEntry& entry, QSizeF sourceSize) {
    if (!entry.enabled || entry.kind != SmartFilterKind::filter) return {};
    const FilterSpec* spec = filterSpecById(entry.specId);
    if (!spec) return {};
    const std::optional<FilterValues> values = geometryValues(*spec, entry.values);
    if (!values) return {};
    if (spec->id == "radial_blur") return radialBlurOutset(*values, sourceSize);
    const std::optional<double> reach = spec->supportFor(*values);
    // The negated test treats NaN like no reach.
    if (!reach || !(*reach > 0)) return {};
    return {*reach, *reach, *reach, *reach};
}

SmartFilterInsets smartFilterOutsets(const std::vector<SmartFilterEntry>& entries, QSizeF sourceSize) {
    SmartFilterInsets sum;
    for (const SmartFilterEntry& entry : entries) sum = sum + smartFilterEntryOutset(entry, sourceSize);
    // With a 200 by 100 source, two filters reaching 150 each add up to 300 and are cut to 200.
    // The 0.0 keeps the cap from going negative.
    const double cap = std::max({sourceSize.width(), sourceSize.height(), 0.0});
    return {std::min(sum.left, cap), std::min(sum.top, cap), std::min(sum.right, cap), std::min(sum.bottom, cap)};
}

std::optional<QRectF> smartFilterPaintRect(const SmartObjectLayer& layer) {
    const SmartObjectFields& fields = layer.fields();
    const QSizeF source = fields.source.size;
    const SmartFilterInsets insets = smartFilterOutsets(fields.smartFilters, source);
    if (insets.isZero()) return std::nullopt;
    const SmartObjectPlacement placed = smartObjectPlacement(layer.bounds(), fields.fit, source);
    if (placed.src.width() <= 0 || placed.src.height() <= 0) return std::nullopt;
    // Layer units per source unit: a source width of 100 shown 50 wide halves a margin of 20 to
    // 10. The check above rules out division by zero.
    const double kx = placed.dst.width() / placed.src.width(), ky = placed.dst.height() / placed.src.height();
    return grown(placed.dst, reachingSides(insets, placed.src, source), kx, ky);
}

SmartObjectPlacement smartObjectDrawRects(const SmartObjectLayer& layer, QSize raster,
                                          const SmartFilterInsets& padding) {
    // The fit is computed from the content alone, so padding does not shrink or shift the picture.
    // Padding larger than the raster leaves an empty content area.
    const QSizeF content(std::max(0.0, raster.width() - padding.left - padding.right),
                         std::max(0.0, raster.height() - padding.top - padding.bottom));
    SmartObjectPlacement placed = smartObjectPlacement(layer.bounds(), layer.fields().fit, content);
    if (padding.isZero() || placed.src.width() <= 0 || placed.src.height() <= 0) return placed;
    const SmartFilterInsets taken = reachingSides(padding, placed.src, content);
    const double kx = placed.dst.width() / placed.src.width(), ky = placed.dst.height() / placed.src.height();
    // Moves from content to raster coordinates, then takes in the margins: a raster 120 wide with
    // 10 on each side has content 0..100, which becomes 10..110 and then 0..120.
    placed.src = grown(placed.src.translated(padding.left, padding.top), taken, 1, 1);
    // Growing dst by the same margins at the placement's scale keeps the content where it was.
    placed.dst = grown(placed.dst, taken, kx, ky);
    return placed;
}

}  // namespace vd
