/*
 * Builds an outline from one rectangle and four corner radii, which the factories store unchanged.
 * All fitting waits until the path is drawn: addTo cleans the radii, shrinks them by one common
 * factor, then walks the edges clockwise on screen. toPath runs addTo on an empty path.
 */
#include "framework/canvas/rrect.h"

#include <algorithm>

namespace vd {

namespace {

// Control-point distance of a cubic quarter ellipse, as a fraction of the radius.
constexpr double kQuarterArc = 0.5522847498307936;

// A corner needs both radii positive: {8, 0} becomes {0, 0}, a square corner.
QSizeF nonNegative(QSizeF radius) {
    if (radius.width() <= 0 || radius.height() <= 0) return {0, 0};
    return radius;
}

// The factor that makes two radii share one side. With a + b = 0 it returns 1 and never divides.
double fit(double side, double a, double b) {
    return a + b > side ? side / (a + b) : 1.0;
}

}  // namespace

RRect RRect::fromRectXY(const QRectF& rect, double radiusX, double radiusY) {
    const QSizeF r(radiusX, radiusY);
    return RRect{rect, r, r, r, r};
}

RRect RRect::fromRectAndCorners(const QRectF& rect, QSizeF topLeft, QSizeF topRight, QSizeF bottomRight,
                                QSizeF bottomLeft) {
    return RRect{rect, topLeft, topRight, bottomRight, bottomLeft};
}

QPainterPath RRect::toPath() const {
    QPainterPath path;
    addTo(path);
    return path;
}

void RRect::addTo(QPainterPath& path) const {
    const QRectF r = rect.normalized();
    if (r.isEmpty()) return;
    QSizeF tl = nonNegative(topLeft), tr = nonNegative(topRight);
    QSizeF br = nonNegative(bottomRight), bl = nonNegative(bottomLeft);
    // The tightest side decides for all corners, which keeps their proportions. A 100 by 40
    // rectangle with radii of 30 gives 1 for the widths and 40 / 60 for the heights, so every
    // radius becomes 20.
    const double scale =
        std::min({fit(r.width(), tl.width(), tr.width()), fit(r.width(), bl.width(), br.width()),
                  fit(r.height(), tl.height(), bl.height()), fit(r.height(), tr.height(), br.height())});
    tl *= scale;
    tr *= scale;
    br *= scale;
    bl *= scale;
    const double k = kQuarterArc;
    const double left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
    path.moveTo(left + tl.width(), top);
    path.lineTo(right - tr.width(), top);
    if (!tr.isNull())
        path.cubicTo(right - tr.width() * (1 - k), top, right, top + tr.height() * (1 - k), right, top + tr.height());
    path.lineTo(right, bottom - br.height());
    if (!br.isNull())
        path.cubicTo(right, bottom - br.height() * (1 - k), right - br.width() * (1 - k), bottom, right - br.width(),
                     bottom);
    path.lineTo(left + bl.width(), bottom);
    if (!bl.isNull())
        path.cubicTo(left + bl.width() * (1 - k), bottom, left, bottom - bl.height() * (1 - k), left,
                     bottom - bl.height());
    path.lineTo(left, top + tl.height());
    if (!tl.isNull())
        path.cubicTo(left, top + tl.height() * (1 - k), left + tl.width() * (1 - k), top, left + tl.width(), top);
    path.closeSubpath();
}

}  // namespace vd
