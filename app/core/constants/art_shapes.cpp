/*
 * Builds the basic outlines for tile art. The add function appends to a path the caller owns,
 * while the others return a new path, most of them starting from windingPath so that the fill rule
 * is set before any outline is added.
 */
#include "core/constants/art_shapes.h"

#include "core/geometry/path_shapes.h"

#include <cmath>
#include <vector>

namespace vd::art {

QPainterPath windingPath() {
    QPainterPath path;
    // A new QPainterPath uses the odd-even rule, under which overlapping pieces such as a
    // capsule's circle and band would cut holes in each other.
    path.setFillRule(Qt::WindingFill);
    return path;
}

void addCapsule(QPainterPath& path, QPointF a, QPointF b, double width) {
    const double r = width / 2;
    addCircle(path, a, r);
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    // When both ends coincide the circle already added is the whole shape, and going on would
    // divide by zero.
    if (length == 0) return;
    addCircle(path, b, r);
    // The direction turned by a quarter and scaled to the radius: from (0, 0) to (10, 0) with
    // width 4, n is (0, 2).
    const QPointF n = QPointF(-d.y(), d.x()) / length * r;
    const std::vector<QPointF> band = {a + n, b + n, b - n, a - n};
    addPolygon(path, band, true);
}

QPainterPath capsule(QPointF a, QPointF b, double width) {
    QPainterPath path = windingPath();
    addCapsule(path, a, b, width);
    return path;
}

QPainterPath rrect(double left, double top, double right, double bottom, double radius) {
    QPainterPath path = windingPath();
    addRoundedRect(path, QRectF(QPointF(left, top), QPointF(right, bottom)), radius);
    return path;
}

QPainterPath disc(QPointF centre, double radius) {
    QPainterPath path = windingPath();
    addCircle(path, centre, radius);
    return path;
}

QPainterPath circle(double diameter, QPointF centre) {
    return disc(centre, diameter / 2);
}

QPainterPath annulus(QPointF centre, double outer, double inner) {
    QPainterPath path;
    // Points inside the inner circle lie in both circles, an even count, so they stay empty.
    path.setFillRule(Qt::OddEvenFill);
    addCircle(path, centre, outer);
    addCircle(path, centre, inner);
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points, bool closed) {
    QPainterPath path = windingPath();
    addPolygon(path, std::vector<QPointF>(points), closed);
    return path;
}

QTransform rotateAbout(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    // The last two terms keep the centre in place: for a quarter turn they are 100 and 0, so (x,
    // y) maps to (100 - y, x) and (50, 50) stays put.
    return QTransform(c, s, -s, c, 50 - 50 * c + 50 * s, 50 - 50 * s - 50 * c);
}

}  // namespace vd::art
