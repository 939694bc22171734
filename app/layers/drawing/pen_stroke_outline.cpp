/*
 * Turns the input points of a pen stroke into a closed, fillable path. The stroke's settings
 * become freehand options, the freehand routine returns outline points, and these are joined by
 * smooth curves.
 */
#include "layers/drawing/pen_stroke_outline.h"

#include "layers/stroke/stroke.h"

namespace vd {

FreehandOptions buildPenStrokeOptions(const Stroke& stroke) {
    FreehandOptions options;
    const bool nib = stroke.shape.has_value();
    const bool roundEnds = !nib || !stroke.shape->flatEnds;
    options.size = stroke.strokeWidth;
    // A nib shape overrides the stroke's own thinning with 1; without a nib, a stroke that ignores
    // pressure gets 0.
    options.thinning = nib ? 1.0 : (stroke.pressureSensitive ? stroke.thinning : 0.0);
    options.smoothing = stroke.smoothing;
    options.streamline = stroke.streamline;
    options.pressureEasing = [](double t) { return t; };
    options.simulatePressure = !nib && stroke.pressureSensitive && !stroke.hasRealPressure();
    // Both taper curves run from 0 to 1 and rise fast at first: at 0.5 this one gives 0.75 and the
    // cubic one below 0.875.
    options.start = {roundEnds, stroke.taperStart, [](double t) { return t * (2 - t); }};
    options.end = {roundEnds, stroke.taperEnd, [](double t) { return (t - 1) * (t - 1) * (t - 1) + 1; }};
    options.complete = false;
    return options;
}

QPainterPath buildPenStrokePath(const std::vector<QPointF>& outline) {
    QPainterPath path;
    // With winding fill, places where the outline overlaps itself in the same direction stay
    // filled instead of becoming holes.
    path.setFillRule(Qt::WindingFill);
    if (outline.size() < 2) return path;
    path.moveTo(outline.front());
    for (size_t i = 0; i < outline.size(); ++i) {
        const QPointF& p = outline[i];
        // The modulo pairs the last point with the first, which closes the ring.
        const QPointF& q = outline[(i + 1) % outline.size()];
        path.quadTo(p, (p + q) / 2);
    }
    path.closeSubpath();
    return path;
}

QPainterPath penStrokePath(const Stroke& stroke) {
    if (stroke.points.size() < 2) return QPainterPath();
    std::vector<FreehandPoint> input;
    input.reserve(stroke.points.size());
    for (const PenInputPoint& p : stroke.toPointVectors()) input.push_back({p.x, p.y, p.pressure});
    return buildPenStrokePath(freehandOutline(input, buildPenStrokeOptions(stroke)));
}

}  // namespace vd
