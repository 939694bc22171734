/*
 * Samples a distorted box as a regular grid of points and works out the area a distorted box
 * covers. Both functions take the quad's corners from toLocalCorners in the order top-left,
 * top-right, bottom-right, bottom-left, and neither keeps state.
 */
#include "layers/distort/distort_mesh.h"

#include <algorithm>

namespace vd {

std::vector<float> bilinearQuadPositions(const QRectF& rect, const DistortQuad& quad) {
    const std::array<QPointF, 4> p = quad.toLocalCorners(rect);
    // 17 points a side make 16 steps, so the divisions below run from 0 to exactly 1 and the grid
    // reaches the quad's edges.
    constexpr int kSteps = kDistortGridSide - 1;
    std::vector<float> positions;
    positions.reserve(kDistortGridSide * kDistortGridSide * 2);
    for (int j = 0; j <= kSteps; ++j) {
        const double v = static_cast<double>(j) / kSteps;
        // p[3] is bottom-left and p[2] bottom-right, so both side edges are followed downwards;
        // pairing them in index order would cross the grid.
        const QPointF left = p[0] + (p[3] - p[0]) * v;
        const QPointF right = p[1] + (p[2] - p[1]) * v;
        for (int k = 0; k <= kSteps; ++k) {
            const QPointF point = left + (right - left) * (static_cast<double>(k) / kSteps);
            positions.push_back(static_cast<float>(point.x()));
            positions.push_back(static_cast<float>(point.y()));
        }
    }
    return positions;
}

QRectF quadEnvelope(const QRectF& rect, const DistortQuad& quad) {
    // A near-identity quad may poke out by less than 0.0001 of the box; returning early keeps such
    // noise from growing the area.
    if (quad.isIdentity()) return rect;
    const std::array<QPointF, 4> p = quad.toLocalCorners(rect);
    double left = p[0].x(), right = p[0].x(), top = p[0].y(), bottom = p[0].y();
    for (const QPointF& q : p) {
        left = std::min(left, q.x()), right = std::max(right, q.x());
        top = std::min(top, q.y()), bottom = std::max(bottom, q.y());
    }
    // Corners at fractions 0.1 to 0.9 return the box untouched. A top-left x of -0.2 on a box from
    // 0 to 100 gives -20, so the result spans -20 to 100.
    if (left >= rect.left() && top >= rect.top() && right <= rect.right() && bottom <= rect.bottom()) return rect;
    return QRectF(QPointF(std::min(left, rect.left()), std::min(top, rect.top())),
                  QPointF(std::max(right, rect.right()), std::max(bottom, rect.bottom())));
}

}  // namespace vd
