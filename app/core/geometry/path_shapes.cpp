/*
 * Appends circles, ovals, rounded rectangles, polygons and circular arcs to a path the caller
 * owns. A rounded rectangle first has its radii fitted to its sides, then alternates straight
 * lines with quarter-turn arcs. Those arcs, like the pieces of appendArc, come from arcCubic,
 * which takes both ends from pointOnCircle and lays the controls along the tangents there. The arc
 * functions continue from the path's current point without moving to the arc's start, so the
 * caller has to bring the path there first.
 */
#include "core/geometry/path_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vd {
namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;

// Shoelace sum over the edges, the last point joined to the first. With y down a positive result
// means clockwise on screen: (0,0), (1,0), (1,1), (0,1) gives +1.
double signedArea(std::span<const QPointF> points) {
    double twiceArea = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const QPointF& a = points[i];
        const QPointF& b = points[(i + 1) % points.size()];
        twiceArea += a.x() * b.y() - b.x() * a.y();
    }
    return twiceArea / 2;
}

// Flutter-style radius scaling: one factor for all corners so that no side is overfull.
CornerRadii fitRadii(const QRectF& rect, CornerRadii radii) {
    // NaN and infinite radii become 0, a sharp corner, so they cannot spoil the shared scale.
    auto clampPositive = [](double r) { return std::isfinite(r) ? std::max(0.0, r) : 0.0; };
    radii = {clampPositive(radii.topLeft), clampPositive(radii.topRight), clampPositive(radii.bottomRight),
             clampPositive(radii.bottomLeft)};
    double scale = 1.0;
    // Lowers the scale when the two radii on a side overlap: in a 100 by 40 rectangle with radii
    // of 30, the heights give 40 / 60, so all four become 20.
    auto limit = [&](double side, double sum) {
        if (sum > side && sum > 0) scale = std::min(scale, side / sum);
    };
    limit(rect.width(), radii.topLeft + radii.topRight);
    limit(rect.width(), radii.bottomLeft + radii.bottomRight);
    limit(rect.height(), radii.topLeft + radii.bottomLeft);
    limit(rect.height(), radii.topRight + radii.bottomRight);
    return {radii.topLeft * scale, radii.topRight * scale, radii.bottomRight * scale, radii.bottomLeft * scale};
}

// A zero radius adds nothing, as the line drawn before it already ends at the sharp corner.
void corner(QPainterPath& path, QPointF centre, double radius, double start) {
    if (radius > 0) appendArcCubic(path, centre, radius, start, kQuarterTurn);
}

}  // namespace

QPointF pointOnCircle(QPointF centre, double radius, double angle) {
    return {centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle)};
}

void addCircle(QPainterPath& path, QPointF centre, double radius) {
    path.addEllipse(centre, radius, radius);
}

void addOval(QPainterPath& path, const QRectF& rect) {
    path.addEllipse(rect);
}

void addRoundedRect(QPainterPath& path, const QRectF& rect, const CornerRadii& requested) {
    const CornerRadii r = fitRadii(rect, requested);
    const double l = rect.left(), t = rect.top(), rt = rect.right(), b = rect.bottom();
    path.moveTo(l + r.topLeft, t);
    path.lineTo(rt - r.topRight, t);
    corner(path, {rt - r.topRight, t + r.topRight}, r.topRight, -kQuarterTurn);
    path.lineTo(rt, b - r.bottomRight);
    corner(path, {rt - r.bottomRight, b - r.bottomRight}, r.bottomRight, 0);
    path.lineTo(l + r.bottomLeft, b);
    corner(path, {l + r.bottomLeft, b - r.bottomLeft}, r.bottomLeft, kQuarterTurn);
    path.lineTo(l, t + r.topLeft);
    corner(path, {l + r.topLeft, t + r.topLeft}, r.topLeft, 2 * kQuarterTurn);
    path.closeSubpath();
}

void addRoundedRect(QPainterPath& path, const QRectF& rect, double radius) {
    addRoundedRect(path, rect, CornerRadii{radius, radius, radius, radius});
}

void addPolygon(QPainterPath& path, std::span<const QPointF> points, bool closed) {
    if (points.empty()) return;
    std::vector<QPointF> ordered(points.begin(), points.end());
    // Reversing makes the former last point the start; an open line keeps its direction.
    if (closed && signedArea(ordered) < 0) std::reverse(ordered.begin(), ordered.end());
    path.moveTo(ordered.front());
    for (size_t i = 1; i < ordered.size(); ++i) path.lineTo(ordered[i]);
    if (closed) path.closeSubpath();
}

ArcCubic arcCubic(QPointF centre, double radius, double start, double sweep) {
    const QPointF p0 = pointOnCircle(centre, radius, start);
    const QPointF p3 = pointOnCircle(centre, radius, start + sweep);
    // This handle length puts the cubic's midpoint on the circle, about 0.5523 * radius for a
    // quarter turn. A negative sweep makes it negative, which turns both handles round.
    const double h = 4.0 / 3.0 * std::tan(sweep / 4) * radius;
    const QPointF c1 = p0 + h * QPointF(-std::sin(start), std::cos(start));
    const QPointF c2 = p3 - h * QPointF(-std::sin(start + sweep), std::cos(start + sweep));
    return {c1, c2, p3};
}

void appendArcCubic(QPainterPath& path, QPointF centre, double radius, double start, double sweep) {
    const ArcCubic arc = arcCubic(centre, radius, start, sweep);
    path.cubicTo(arc.control1, arc.control2, arc.end);
}

void appendArc(QPainterPath& path, QPointF centre, double radius, double start, double sweep) {
    // The small allowance keeps a quarter turn that rounding pushed just above 1 in one piece; the
    // lower bound keeps a zero sweep from dividing by zero.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / kQuarterTurn - 1e-9)));
    const double step = sweep / pieces;
    for (int i = 0; i < pieces; ++i) appendArcCubic(path, centre, radius, start + i * step, step);
}

}  // namespace vd
