/*
 * Draws a line's end decoration from a tip and a direction that runs back into the line. The
 * direction is reduced to a unit vector u and its perpendicular p, and each shape's points are
 * built from those two, so one set of formulas serves every angle. Filled shapes use the given
 * colour alone; the open V is stroked.
 */
#include "layers/line/arrow_cap_painter.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace vd {
namespace {

void fillPolygon(Canvas& canvas, const QPolygonF& polygon, std::uint32_t argb) {
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    canvas.drawPath(path, Paint::fill(argb));
}

}  // namespace

void drawArrowCap(Canvas& canvas, const ArrowCapSpec& spec, std::uint32_t argb, QPointF tip, QPointF direction,
                  double strokeWidth) {
    const double length = spec.length;
    const double size = std::hypot(direction.x(), direction.y());
    // Must precede the division by size below. The negated comparison also turns away a NaN
    // direction.
    if (spec.cap == ArrowCap::none || length <= 0 || !(size >= 1e-4)) return;
    const QPointF u = direction / size;
    // u turned by a quarter: (1, 0) gives (0, 1).
    const QPointF p(-u.y(), u.x());
    const double half = length / 2;
    const QPointF back = tip + length * u;
    switch (spec.cap) {
    case ArrowCap::triangle:
        // With the tip at (0, 0), u = (1, 0), length 16 and width 10, the base corners are (16, 5)
        // and (16, -5).
        fillPolygon(canvas, {tip, back + spec.width / 2 * p, back - spec.width / 2 * p}, argb);
        return;
    case ArrowCap::openV: {
        QPainterPath arms;
        arms.moveTo(back + spec.width / 2 * p);
        arms.lineTo(tip);
        arms.lineTo(back - spec.width / 2 * p);
        Paint paint = Paint::stroke(argb, strokeWidth);
        paint.strokeCap = StrokeCap::round;
        paint.strokeJoin = StrokeJoin::round;
        canvas.drawPath(arms, paint);
        return;
    }
    // Centred on the tip, so half of it reaches past the line's end, as with the square.
    case ArrowCap::dot:
        canvas.drawCircle(tip, half, Paint::fill(argb));
        return;
    case ArrowCap::square:
        fillPolygon(canvas, {tip + half * (u + p), tip + half * (u - p), tip + half * (-u - p), tip + half * (-u + p)},
                    argb);
        return;
    // Equilateral, with its corners at distance half from the tip. One corner lies along +u and so
    // points into the line.
    case ArrowCap::triangleNode: {
        const double s = std::sqrt(3.0) / 2;
        fillPolygon(canvas, {tip + half * u, tip + half * (-0.5 * u + s * p), tip + half * (-0.5 * u - s * p)}, argb);
        return;
    }
    case ArrowCap::none:
        return;
    }
}

}  // namespace vd
