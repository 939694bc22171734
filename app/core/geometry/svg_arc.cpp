/*
 * Converts an SVG arc, given by its two ends, into a centre, a start angle and a swept angle, then
 * emits cubics along the ellipse. The work is done in the ellipse's own axes, with the chord's
 * midpoint as origin, and Ellipse maps the results back to path coordinates. Degenerate or
 * overflowing input ends as a straight line to the end point.
 */
#include "core/geometry/svg_arc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd::svg_detail {
namespace {

// The signed angle from u to v, within plus or minus pi, its sign taken from the cross product.
// The clamp keeps rounding from pushing acos out of its domain; a zero vector gives 0.
double angleBetween(QPointF u, QPointF v) {
    const double lengths = std::hypot(u.x(), u.y()) * std::hypot(v.x(), v.y());
    const double cosine = lengths == 0 ? 1.0 : std::clamp((u.x() * v.x() + u.y() * v.y()) / lengths, -1.0, 1.0);
    const double angle = std::acos(cosine);
    return u.x() * v.y() - u.y() * v.x() < 0 ? -angle : angle;
}

struct Ellipse {
    QPointF centre;
    double rx;
    double ry;
    double cosPhi;
    double sinPhi;

    QPointF point(double theta) const {
        const double ct = std::cos(theta), st = std::sin(theta);
        return {centre.x() + cosPhi * rx * ct - sinPhi * ry * st, centre.y() + sinPhi * rx * ct + cosPhi * ry * st};
    }
    QPointF derivative(double theta) const {
        const double ct = std::cos(theta), st = std::sin(theta);
        return {-cosPhi * rx * st - sinPhi * ry * ct, -sinPhi * rx * st + cosPhi * ry * ct};
    }
};

}  // namespace

void appendSvgArc(QPainterPath& path, QPointF from, QPointF to, const SvgArc& arc) {
    // Coordinates are compared exactly because QPointF's own == allows a tolerance. Zero radii
    // must leave here, as they are divisors below.
    if (arc.rx == 0 || arc.ry == 0 || (from.x() == to.x() && from.y() == to.y())) {
        path.lineTo(to);
        return;
    }
    double rx = std::abs(arc.rx);
    double ry = std::abs(arc.ry);
    const double phi = arc.rotationDegrees * std::numbers::pi / 180;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double hx = (from.x() - to.x()) / 2, hy = (from.y() - to.y()) / 2;
    const double x1 = cosPhi * hx + sinPhi * hy;
    const double y1 = -sinPhi * hx + cosPhi * hy;

    // sqrt(x1^2 / rx^2 + y1^2 / ry^2), formed without squaring so tiny radii do not overflow.
    const double rootLambda = std::hypot(x1 / rx, y1 / ry);
    // The radii cannot span the chord, so both grow by the same factor. From (0,0) to (100,0) with
    // radii 25 the root is 2; the radii become 50 and the centre falls on the chord's midpoint.
    if (rootLambda > 1) {
        rx *= rootLambda;
        ry *= rootLambda;
    }
    // Rounding after that scaling can leave this slightly negative, which the root below would
    // turn into NaN.
    const double num = std::max(0.0, rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1);
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double c = den == 0 ? 0.0 : std::sqrt(num / den);
    // Two ellipses pass through both ends; the flags being equal or not picks the centre on one
    // side of the chord or the other.
    if (arc.largeArc == arc.sweep) c = -c;
    const double cx1 = c * rx * y1 / ry;
    const double cy1 = -c * ry * x1 / rx;
    const Ellipse ellipse{
        {cosPhi * cx1 - sinPhi * cy1 + (from.x() + to.x()) / 2, sinPhi * cx1 + cosPhi * cy1 + (from.y() + to.y()) / 2},
        rx,
        ry,
        cosPhi,
        sinPhi};

    const QPointF u((x1 - cx1) / rx, (y1 - cy1) / ry);
    const QPointF v((-x1 - cx1) / rx, (-y1 - cy1) / ry);
    const double theta1 = angleBetween({1, 0}, u);
    double delta = angleBetween(u, v);
    // The angle between the vectors ignores the direction asked for, so a full turn is added or
    // taken off: +1 without sweep becomes about -5.28, drawn in four pieces.
    if (!arc.sweep && delta > 0) delta -= 2 * std::numbers::pi;
    if (arc.sweep && delta < 0) delta += 2 * std::numbers::pi;
    // Radii at the ends of the double range overflow on the way; draw the chord instead.
    if (!std::isfinite(theta1) || !std::isfinite(delta) || !std::isfinite(ellipse.centre.x()) ||
        !std::isfinite(ellipse.centre.y())) {
        path.lineTo(to);
        return;
    }

    // Has to follow the finiteness check, since converting NaN or infinity to int is undefined.
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(delta) / (std::numbers::pi / 2))));
    const double step = delta / n;
    // Scales the derivative to the handle length of a cubic over one step; its sign follows the
    // step, so arcs in either direction work.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < n; ++i) {
        const double a = theta1 + i * step;
        const double b = a + step;
        path.cubicTo(ellipse.point(a) + k * ellipse.derivative(a), ellipse.point(b) - k * ellipse.derivative(b),
                     ellipse.point(b));
    }
}

}  // namespace vd::svg_detail
