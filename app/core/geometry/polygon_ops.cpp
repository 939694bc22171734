/*
 * Tests a point against a polygon by counting edge crossings to its right, and gathers the bounds
 * of a point list.
 */
#include "core/geometry/polygon_ops.h"

#include <limits>

namespace vd {

bool pointInPolygon(QPointF point, std::span<const QPointF> polygon) {
    bool inside = false;
    const size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const QPointF& vi = polygon[i];
        const QPointF& vj = polygon[j];
        // Strict on one side only, so a ray through a vertex shared by a rising edge pair counts
        // once. Horizontal edges fail the test, which keeps the divisor below from being zero.
        if ((vi.y() > point.y()) != (vj.y() > point.y())) {
            const double x = vi.x() + (vj.x() - vi.x()) * (point.y() - vi.y()) / (vj.y() - vi.y());
            if (point.x() < x) inside = !inside;
        }
    }
    return inside;
}

QRectF boundsOfPoints(std::span<const QPointF> points) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    double left = kInf, top = kInf, right = -kInf, bottom = -kInf;
    for (const QPointF& p : points) {
        if (p.x() < left) left = p.x();
        if (p.x() > right) right = p.x();
        if (p.y() < top) top = p.y();
        if (p.y() > bottom) bottom = p.y();
    }
    // Still inverted means no coordinate was taken in, and the infinities must not reach the
    // result.
    if (left > right) left = right = 0;
    if (top > bottom) top = bottom = 0;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

}  // namespace vd
