/*
 * Turns the stored QR parameters into shapes in canvas coordinates. geometryFor encodes the text
 * through matrix(), centres a square in the canvas and divides it into module cells surrounded by
 * the quiet zone. It then emits the data modules, the three finder patterns and an optional
 * central clearance, in that order. ModuleShapes treats the finder areas as light, because each
 * finder is added separately as a ring and a ball. Stored numbers are clamped when they are read,
 * so values() still returns them as given.
 */
#include "engine/generators/code/qr_code_symbol.h"

#include "engine/generators/code/code_fields.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// Positions of the fields in schema(). The accessors read _values by these indices, so a field
// added or moved in one list must be added or moved in the other.
enum QrField : size_t { qrFData, qrFEcc, qrFModuleShape, qrFFinderFrame, qrFFinderBall, qrFModuleScale, qrFQuietZone, qrFClearanceShape,
                      qrFClearanceSize };

constexpr const char* kDefaultData = "https://example.com";

// The module grid in canvas units: n modules per side without the quiet zone, each d wide. The
// inset is what the module scale cuts from each side of a cell: with d = 10 and scale 0.8 it is 1,
// which leaves a box of 8.
struct Layout {
    QRectF symbol;
    double d = 0;
    int n = 0;
    double inset = 0;
    double scale = 1;

    QRectF cell(int row, int column) const {
        return {symbol.left() + column * d, symbol.top() + row * d, d, d};
    }
    QRectF shrunk(int row, int column) const { return cell(row, column).adjusted(inset, inset, -inset, -inset); }
};

CodePolygon diamondIn(const QRectF& r) {
    return {{QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()), QPointF(r.center().x(), r.bottom()),
             QPointF(r.left(), r.center().y())}};
}

class ModuleShapes {
  public:
    // Keeps references only, so the matrix, the layout and the output list must outlive this
    // object.
    ModuleShapes(const QrMatrix& matrix, const Layout& layout, std::vector<CodeShape>& out)
        : _m(matrix), _l(layout), _out(out) {}

    // The bounds are tested before isDark, which indexes without a check of its own. Callers may
    // therefore ask for neighbours at -1 or n, which count as light, as finder modules do.
    bool dark(int row, int column) const {
        return row >= 0 && column >= 0 && row < _l.n && column < _l.n && _m.isDark(row, column) &&
               !_m.isInFinder(row, column);
    }

    void add(QrModuleShape shape) {
        // Bars join neighbouring modules into one shape, so they need a walk along whole lines
        // instead of the cell by cell loop below.
        if (shape == QrModuleShape::barVertical) return bars(true);
        if (shape == QrModuleShape::barHorizontal) return bars(false);
        for (int r = 0; r < _l.n; ++r)
            for (int c = 0; c < _l.n; ++c)
                if (dark(r, c)) cellShape(shape, r, c);
    }

  private:
    void push(CodeShapeKind shape) { _out.push_back({std::move(shape), CodeInk::module}); }

    void cellShape(QrModuleShape shape, int r, int c) {
        const QRectF box = _l.shrunk(r, c);
        switch (shape) {
            case QrModuleShape::rounded: return push(CodeRect::uniform(box, 0.3 * box.width()));
            case QrModuleShape::dot: return push(CodeOval{box});
            case QrModuleShape::diamond: return push(diamondIn(box));
            case QrModuleShape::fluid: return push(fluid(r, c));
            default: return push(CodeRect{box});
        }
    }

    // Rounds a corner only when both neighbours sharing its edges are light, so connected modules
    // flow together and a lone module becomes a circle. It uses the full cell, since an inset
    // would open gaps between neighbours; the module scale has no effect here.
    CodeRect fluid(int r, int c) const {
        const double half = _l.d / 2;
        const auto radius = [&](bool a, bool b) { return a || b ? QSizeF(0, 0) : QSizeF(half, half); };
        CodeRect rect{_l.cell(r, c)};
        rect.topLeft = radius(dark(r - 1, c), dark(r, c - 1));
        rect.topRight = radius(dark(r - 1, c), dark(r, c + 1));
        rect.bottomLeft = radius(dark(r + 1, c), dark(r, c - 1));
        rect.bottomRight = radius(dark(r + 1, c), dark(r, c + 1));
        return rect;
    }

    // Runs of dark modules down each column (vertical) or along each row, as capsules.
    void bars(bool vertical) {
        // Half the bar's thickness, which makes the ends semicircular: with d = 10 and scale 0.8
        // the bar is 8 thick and the radius is 4.
        const double radius = _l.scale * _l.d / 2;
        for (int line = 0; line < _l.n; ++line) {
            for (int i = 0; i < _l.n;) {
                const auto at = [&](int k) { return vertical ? dark(k, line) : dark(line, k); };
                if (!at(i)) {
                    ++i;
                    continue;
                }
                // The last dark module of the run, inclusive; a single dark module gives end == i.
                int end = i;
                while (end + 1 < _l.n && at(end + 1)) ++end;
                const QRectF first = vertical ? _l.cell(i, line) : _l.cell(line, i);
                const QRectF last = vertical ? _l.cell(end, line) : _l.cell(line, end);
                // The inset applies only across the bar. Along it the run reaches the outer cell
                // edges, so three modules of 10 give a length of 30.
                const QRectF rect = vertical ? QRectF(QPointF(first.left() + _l.inset, first.top()),
                                                      QPointF(first.right() - _l.inset, last.bottom()))
                                             : QRectF(QPointF(first.left(), first.top() + _l.inset),
                                                      QPointF(last.right(), first.bottom() - _l.inset));
                push(CodeRect::uniform(rect, radius));
                i = end + 1;
            }
        }
    }

    const QrMatrix& _m;
    const Layout& _l;
    std::vector<CodeShape>& _out;
};

std::variant<CodeRect, CodeOval> frameShape(QrFinderFrame frame, const QRectF& r) {
    switch (frame) {
        case QrFinderFrame::rounded: return CodeRect::uniform(r, 0.3 * r.width());
        case QrFinderFrame::circle: return CodeOval{r};
        case QrFinderFrame::leaf: {
            CodeRect rect{r};
            // Two opposite corners get a radius of half the width; the other two keep what
            // CodeRect starts with.
            rect.topRight = rect.bottomLeft = QSizeF(r.width() / 2, r.width() / 2);
            return rect;
        }
        case QrFinderFrame::square: break;
    }
    return CodeRect{r};
}

CodeShapeKind ballShape(QrFinderBall ball, const QRectF& r) {
    switch (ball) {
        case QrFinderBall::rounded: return CodeRect::uniform(r, 0.3 * r.width());
        case QrFinderBall::circle: return CodeOval{r};
        case QrFinderBall::diamond: return diamondIn(r);
        case QrFinderBall::square: break;
    }
    return CodeRect{r};
}

}  // namespace

const ParamsSchemaPtr& QrCodeSymbol::schema() {
    // The choices of each named field are listed in the order of the matching enum's values.
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "qr", {
                  code_fields::text("data", kDefaultData),
                  code_fields::named("ecc", {"l", "m", "q", "h"}, "m"),
                  code_fields::named("moduleShape", {"square", "rounded", "dot", "diamond", "barVertical", "barHorizontal",
                                            "fluid"}),
                  code_fields::named("finderFrame", {"square", "rounded", "circle", "leaf"}),
                  code_fields::named("finderBall", {"square", "rounded", "circle", "diamond"}),
                  {"moduleScale", ParamFieldKind::doubleField, Json(1.0)},
                  {"quietZone", ParamFieldKind::intField, Json(4)},
                  code_fields::named("clearanceShape", {"none", "square", "rounded", "circle"}),
                  {"clearanceSize", ParamFieldKind::doubleField, Json(0.2)},
              });
    return instance;
}

// Schemas are compared by address, which works because schema() returns one static instance. The
// condition is evaluated before the move, so the values are still intact when their schema is
// read.
QrCodeSymbol::QrCodeSymbol(ParamValues values)
    : _values(&values.schema() == schema().get() ? std::move(values) : schema()->defaults()) {}

std::string QrCodeSymbol::data() const { return _values.at(qrFData).get<std::string>(); }
QrEcc QrCodeSymbol::ecc() const { return code_fields::namedAt<QrEcc>(_values, qrFEcc); }
QrModuleShape QrCodeSymbol::moduleShape() const { return code_fields::namedAt<QrModuleShape>(_values, qrFModuleShape); }
QrFinderFrame QrCodeSymbol::finderFrame() const { return code_fields::namedAt<QrFinderFrame>(_values, qrFFinderFrame); }
QrFinderBall QrCodeSymbol::finderBall() const { return code_fields::namedAt<QrFinderBall>(_values, qrFFinderBall); }
QrClearance QrCodeSymbol::clearanceShape() const { return code_fields::namedAt<QrClearance>(_values, qrFClearanceShape); }
double QrCodeSymbol::clearanceSize() const { return _values.at(qrFClearanceSize).get<double>(); }

double QrCodeSymbol::effectiveModuleScale() const {
    return std::clamp(_values.at(qrFModuleScale).get<double>(), 0.2, 1.0);
}

int QrCodeSymbol::effectiveQuietZone() const {
    // Clamped as a 64-bit number before the conversion, so a huge stored value cannot wrap around
    // in the int.
    return int(std::clamp<int64_t>(_values.at(qrFQuietZone).get<int64_t>(), 0, 16));
}

// Every encoding failure, empty text included, becomes nullopt. The result is a local copy, so
// moving the matrix out of it leaves the memo's entry intact.
std::optional<QrMatrix> QrCodeSymbol::matrix() const {
    QrEncodeResult result = encodeQr(data(), ecc());
    if (QrMatrix* matrix = std::get_if<QrMatrix>(&result)) return std::move(*matrix);
    return std::nullopt;
}

int QrCodeSymbol::spanModules() const {
    const std::optional<QrMatrix> m = matrix();
    // A 21-module code with a quiet zone of 4 spans 21 + 2 * 4 = 29 modules.
    return m ? m->size + 2 * effectiveQuietZone() : 0;
}

CodeGeometry QrCodeSymbol::geometryFor(QSizeF size) const {
    const std::optional<QrMatrix> m = matrix();
    const double a = std::min(size.width(), size.height());
    // The negated comparison rejects a NaN side as well as zero and negative ones, before anything
    // is divided into modules.
    if (!m || !(a > 0)) return {};
    const int n = m->size;
    const int q = effectiveQuietZone();
    Layout layout;
    layout.n = n;
    // The quiet zone takes its share of the square: a side of 290 with n = 21 and q = 4 gives
    // modules of 10, and a symbol of 210 that starts 40 inside the bounds.
    layout.d = a / (n + 2 * q);
    layout.scale = effectiveModuleScale();
    layout.inset = layout.d * (1 - layout.scale) / 2;
    CodeGeometry g;
    g.bounds = QRectF((size.width() - a) / 2, (size.height() - a) / 2, a, a);
    layout.symbol = QRectF(g.bounds.left() + q * layout.d, g.bounds.top() + q * layout.d, n * layout.d, n * layout.d);
    g.symbolRect = layout.symbol;
    // About half the modules are dark, each a shape; the finders add a few.
    g.shapes.reserve(std::size_t(n) * n / 2 + 16);
    ModuleShapes(*m, layout, g.shapes).add(moduleShape());
    const double d = layout.d;
    // Row and column of each finder's first module: top left, top right, bottom left. They must
    // match the areas in QrMatrix::isInFinder, or modules would be missing or drawn twice.
    for (const auto& [row, column] : {std::pair{0, 0}, std::pair{0, n - 7}, std::pair{n - 7, 0}}) {
        const QRectF r(layout.symbol.left() + column * d, layout.symbol.top() + row * d, 7 * d, 7 * d);
        // The ring lies between a 7-module and a 5-module outline and the ball is 3 modules wide,
        // which leaves a light gap of one module. The module scale does not shrink them.
        g.shapes.push_back({CodeRing{frameShape(finderFrame(), r), frameShape(finderFrame(), r.adjusted(d, d, -d, -d))},
                            CodeInk::finder});
        g.shapes.push_back({ballShape(finderBall(), r.adjusted(2 * d, 2 * d, -2 * d, -2 * d)), CodeInk::finder});
    }
    if (clearanceShape() != QrClearance::none && clearanceSize() > 0) {
        // The clearance is a share of the symbol without its quiet zone, at most 0.6: a symbol of
        // 210 with size 0.2 gives a side of 42. The modules under it stay in the shape list; the
        // area is only recorded in g.clearance.
        const double t = std::min(layout.symbol.width(), layout.symbol.height()) * std::clamp(clearanceSize(), 0.0, 0.6);
        const QRectF r(layout.symbol.center() - QPointF(t / 2, t / 2), QSizeF(t, t));
        if (clearanceShape() == QrClearance::circle)
            g.clearance = CodeOval{r};
        else
            g.clearance = CodeRect::uniform(r, clearanceShape() == QrClearance::rounded ? 0.22 * t : 0.0);
    }
    return g;
}

}  // namespace vd
