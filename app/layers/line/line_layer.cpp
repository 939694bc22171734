/*
 * Models a straight or quadratically curved line with optional caps, dashes and taper, and draws
 * it. Checked fields are the source of truth; the layer's bounds and a cached tapered outline are
 * derived from them, and both the constructor and copyWith must refresh these when the fields
 * change. Rendering takes one of two routes: a tapered arrow is filled as a single outline, while
 * any other line is stroked along a trimmed centre path and then given its caps. The cap reach
 * used for the bounds has to keep matching the shapes the cap painter draws.
 */
#include "layers/line/line_layer.h"

#include "core/geometry/dash_path.h"
#include "framework/canvas/canvas.h"
#include "framework/values/hash_combine.h"
#include "core/fill/fill_paint.h"
#include "layers/line/arrow_cap_painter.h"
#include "layers/line/tapered_arrow.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

double finite(double value, const char* what) {
    if (!std::isfinite(value)) throw std::invalid_argument(std::string("LineLayer: ") + what + " must be finite");
    // Replaces -0.0 with 0.0: the two compare equal but differ in bits, and equal fields must hash
    // alike.
    return value == 0.0 ? 0.0 : value;
}

QPointF finite(QPointF p, const char* what) {
    return QPointF(finite(p.x(), what), finite(p.y(), what));
}

double distanceBetween(QPointF a, QPointF b) { return std::hypot(b.x() - a.x(), b.y() - a.y()); }

// Exact on purpose of the hash: QPointF's own == tolerates tiny differences, so two points could
// be equal there and still hash differently.
bool samePoint(QPointF a, QPointF b) {
    return a.x() == b.x() && a.y() == b.y();
}

}  // namespace

// Returns a cleaned copy and leaves this object alone. Sign is not tested, so a negative width or
// length passes; render and the cap code deal with those.
LineLayerFields LineLayerFields::checked() const {
    LineLayerFields c = *this;
    c.start = finite(start, "start");
    c.end = finite(end, "end");
    if (controlPoint) c.controlPoint = finite(*controlPoint, "controlPoint");
    c.strokeWidth = finite(strokeWidth, "strokeWidth");
    c.startCapLength = finite(startCapLength, "startCapLength");
    c.startCapWidth = finite(startCapWidth, "startCapWidth");
    c.endCapLength = finite(endCapLength, "endCapLength");
    c.endCapWidth = finite(endCapWidth, "endCapWidth");
    if (dash) c.dash = DashPattern{finite(dash->dashLength, "dashLength"), finite(dash->dashGap, "dashGap")};
    c.taper = finite(taper, "taper");
    return c;
}

bool LineLayerFields::operator==(const LineLayerFields& o) const {
    // Presence is compared first, so by the time both points are dereferenced both are known to
    // exist.
    const bool sameControl = controlPoint.has_value() == o.controlPoint.has_value() &&
                             (!controlPoint || samePoint(*controlPoint, *o.controlPoint));
    return samePoint(start, o.start) && samePoint(end, o.end) && sameControl && strokeStyle == o.strokeStyle &&
           strokeWidth == o.strokeWidth && startCap == o.startCap && endCap == o.endCap &&
           startCapLength == o.startCapLength && startCapWidth == o.startCapWidth && endCapLength == o.endCapLength &&
           endCapWidth == o.endCapWidth && dash == o.dash && taper == o.taper;
}

size_t LineLayerFields::hash() const {
    size_t h = strokeStyle.hash();
    for (double v : {start.x(), start.y(), end.x(), end.y(), strokeWidth, startCapLength, startCapWidth, endCapLength,
                     endCapWidth, taper})
        h = hashCombine(h, hashDouble(v));
    h = hashCombine(h, controlPoint ? hashCombine(hashDouble(controlPoint->x()), hashDouble(controlPoint->y())) : 7);
    h = hashCombine(h, dash ? hashCombine(hashDouble(dash->dashLength), hashDouble(dash->dashGap)) : 8);
    // Packs the two caps into one number that depends on their order: values 2 and 3 give 35,
    // swapped they give 50. This stays unique while cap values are below 16.
    return hashCombine(h, static_cast<size_t>(startCap) * 16 + static_cast<size_t>(endCap));
}

// The farthest distance from the tip to a point of the cap. Length 16 and width 16 give sqrt(256 +
// 64), about 17.9, for the triangle and the open V, 8 for the dot and about 11.3 for the square's
// corner. A new cap shape needs its case here, or its bounds come out too small.
double arrowCapReach(ArrowCap cap, double length, double width) {
    switch (cap) {
        case ArrowCap::none:
            return 0;
        case ArrowCap::triangle:
        case ArrowCap::openV:
            return std::sqrt(length * length + (width / 2) * (width / 2));
        case ArrowCap::dot:
        case ArrowCap::triangleNode:
            return length / 2;
        case ArrowCap::square:
            return length / 2 * std::sqrt(2.0);
    }
    return 0;
}

QRectF LineLayer::computeBounds(const LineLayerFields& f) {
    double left = std::min(f.start.x(), f.end.x()), right = std::max(f.start.x(), f.end.x());
    double top = std::min(f.start.y(), f.end.y()), bottom = std::max(f.start.y(), f.end.y());
    // A quadratic curve stays inside the triangle of its two ends and control point, so including
    // the control point is enough to enclose it. The box may be larger than the curve.
    if (f.controlPoint) {
        left = std::min(left, f.controlPoint->x());
        right = std::max(right, f.controlPoint->x());
        top = std::min(top, f.controlPoint->y());
        bottom = std::max(bottom, f.controlPoint->y());
    }
    const double reach = std::max(arrowCapReach(f.startCap, f.startCapLength, f.startCapWidth),
                                  arrowCapReach(f.endCap, f.endCapLength, f.endCapWidth));
    // The larger cap reach pads all four sides, whatever the line's angle. A line from (0, 0) to
    // (100, 0) of width 4 without caps gets 2 + 0 + 2 = 4, so the box runs from (-4, -4) to (104,
    // 4).
    const double margin = f.strokeWidth / 2 + reach + 2;
    return QRectF(QPointF(left - margin, top - margin), QPointF(right + margin, bottom + margin));
}

LineLayer::LineLayer(LayerCommon common, LineLayerFields fields, LayerDeformations deformations, bool keepBounds)
    : DeformableLayerKind(std::move(common), std::move(deformations)), _fields(fields.checked()) {
    // Needs the checked fields, so it has to run after the initializer list.
    _taperedPath = makeTaperedPath();
    if (!keepBounds) {
        // this-> is required: the parameter of the same name hides the method and has already been
        // moved from.
        LayerCommon withBounds = this->common();
        withBounds.bounds = computeBounds(_fields);
        setCommon(std::move(withBounds));
    }
}

QPainterPath LineLayer::buildPath() const {
    QPainterPath path(_fields.start);
    if (_fields.controlPoint)
        path.quadTo(*_fields.controlPoint, _fields.end);
    else
        path.lineTo(_fields.end);
    return path;
}

// The path to stroke, shortened at each end with a triangle cap so that the stroke stops at the
// triangle's base and does not show around its point. Other caps leave the line running to its
// end.
QPainterPath LineLayer::buildStrokePath() const {
    const LineLayerFields& f = _fields;
    const double a = f.startCap == ArrowCap::triangle ? f.startCapLength : 0;
    const double b = f.endCap == ArrowCap::triangle ? f.endCapLength : 0;
    if (a == 0 && b == 0) return buildPath();
    QPointF start = f.start, end = f.end;
    if (!f.controlPoint) {
        const double d = distanceBetween(start, end);
        // Too short to have a usable direction, and the next line divides by d.
        if (d < 1e-4) return buildPath();
        const QPointF u = (end - start) / d;
        // Stops a cap longer than the line from pulling its end past the other one: a cap of 16 on
        // a line of 10 moves the start by 9.5.
        const double most = d - 0.5;
        if (a > 0) start += std::min(a, most) * u;
        if (b > 0) end -= std::min(b, most) * u;
        QPainterPath path(start);
        path.lineTo(end);
        return path;
    }
    const QPointF control = *f.controlPoint;
    // A quadratic curve leaves its end heading for the control point, so the trim follows that
    // direction. When the two coincide there is no direction, and the end stays put.
    if (a > 0 && distanceBetween(control, start) > 1e-4)
        start += a * (control - start) / distanceBetween(control, start);
    if (b > 0 && distanceBetween(control, end) > 1e-4) end += b * (control - end) / distanceBetween(control, end);
    QPainterPath path(start);
    path.quadTo(control, end);
    return path;
}

// The tapered outline covers one case: a triangle at the end, nothing at the start, no dashes. Any
// other mix is stroked as usual, and its taper has no effect.
bool LineLayer::rendersAsTaperedArrow() const {
    return _fields.taper > 0 && _fields.endCap == ArrowCap::triangle && _fields.startCap == ArrowCap::none &&
           !_fields.dash;
}

std::optional<QPainterPath> LineLayer::makeTaperedPath() const {
    if (!rendersAsTaperedArrow()) return std::nullopt;
    return buildTaperedArrowPath(_fields.start, _fields.end, _fields.controlPoint,
                                 {_fields.endCapLength, _fields.endCapWidth, _fields.strokeWidth, _fields.taper});
}

void LineLayer::render(Canvas& canvas, const LayerRenderContext&) const {
    const LineLayerFields& f = _fields;
    // Zero, negative and NaN widths all stop here, before the caps too.
    if (!(f.strokeWidth > 0)) return;
    // The box handed to the paint. It is normalized because the end may lie left of or above the
    // start, and padded so that a level line still has height: (0, 0) to (100, 0) at width 4 gives
    // 108 by 8.
    const QRectF span = QRectF(f.start, f.end).normalized().adjusted(-f.strokeWidth, -f.strokeWidth, f.strokeWidth,
                                                                     f.strokeWidth);
    if (_taperedPath) {
        const QRectF outline = _taperedPath->boundingRect();
        // An outline without area gives the fill no usable box, so the padded span takes its
        // place.
        const bool flat = !(outline.width() > 0 && outline.height() > 0);
        canvas.drawPath(*_taperedPath, fillPaintOf(f.strokeStyle, flat ? span : outline));
        // Returns before the caps: the outline already carries its arrowhead.
        return;
    }
    const QPainterPath centre = buildStrokePath();
    canvas.drawPath(f.dash ? dashPath(centre, f.dash->dashLength, f.dash->dashGap) : centre,
                    strokePaintOf(f.strokeStyle, span, f.strokeWidth));
    // Caps are painted in one flat colour, so a stroke style that has none leaves them out.
    const std::optional<std::uint32_t> colour = flatColourOf(f.strokeStyle);
    if (!colour) return;
    // Starts from the untrimmed end, where the cap's point belongs, and heads for the control
    // point if there is one, which is the curve's direction there. For a straight line it heads
    // for the other end.
    drawArrowCap(canvas, {f.startCap, f.startCapLength, f.startCapWidth}, *colour, f.start,
                 f.controlPoint.value_or(f.end) - f.start, f.strokeWidth);
    drawArrowCap(canvas, {f.endCap, f.endCapLength, f.endCapWidth}, *colour, f.end,
                 f.controlPoint.value_or(f.start) - f.end, f.strokeWidth);
}

std::shared_ptr<const LineLayer> LineLayer::copyWith(std::optional<LineLayerFields> fields,
                                                     std::optional<WarpSpec> warp,
                                                     std::optional<DistortQuad> distortQuad, bool clearWarp,
                                                     bool clearDistortQuad) const {
    auto copy = std::make_shared<LineLayer>(*this);
    if (fields) {
        copy->_fields = fields->checked();
        // The copy still carries the old outline and bounds, so both are rebuilt from the new
        // fields. Bounds kept through keepBounds are replaced here as well; without new fields
        // they stay.
        copy->_taperedPath = copy->makeTaperedPath();
        LayerCommon withBounds = copy->common();
        withBounds.bounds = computeBounds(copy->_fields);
        copy->setCommon(std::move(withBounds));
    }
    copy->changeDeformations(std::move(warp), std::move(distortQuad), clearWarp, clearDistortQuad);
    return copy;
}

// The cached outline is not compared, as it follows from the fields. The cast is unchecked, so
// other must already be a LineLayer.
bool LineLayer::equalsOwn(const EditorLayer& other) const {
    const auto& line = static_cast<const LineLayer&>(other);
    return _fields == line._fields && deformations() == line.deformations();
}

size_t LineLayer::hashOwn() const {
    size_t h = _fields.hash();
    return hashCombine(h, deformations().hash());
}

}  // namespace vd
