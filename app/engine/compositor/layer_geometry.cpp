/*
 * Turns layer transforms and rectangles into the forms the painters work with; glm indexes by
 * column first, so m[3][0] is the x translation.
 */
#include "engine/compositor/layer_geometry.h"

#include "layers/base/editor_layer.h"

#include <algorithm>
#include <cmath>

namespace vd {

QTransform toQTransform(const glm::dmat4& m) {
    // Leaves out the z row and column; the w row goes to QTransform's third column, which keeps
    // perspective.
    return QTransform(m[0][0], m[0][1], m[0][3], m[1][0], m[1][1], m[1][3], m[3][0], m[3][1], m[3][3]);
}

bool isEmptyArea(const QRectF& rect) {
    // Negated so that a NaN edge, for which the comparison is false, counts as empty.
    return !(rect.left() < rect.right() && rect.top() < rect.bottom());
}

QRectF transformedAabb(const EditorLayer& layer) {
    const QRectF bounds = layer.rasterBounds();
    if (isEmptyArea(bounds)) return QRectF();
    const glm::dmat4& m = layer.common().transform;
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const QPointF corner : {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()}) {
        const double x = m[0][0] * corner.x() + m[1][0] * corner.y() + m[3][0];
        const double y = m[0][1] * corner.x() + m[1][1] * corner.y() + m[3][1];
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF snapOut(const QRectF& rect) {
    if (isEmptyArea(rect)) return QRectF();
    // Left 1.2 and right 3.1 become 1 and 4, so the result covers the input.
    return QRectF(QPointF(std::floor(rect.left()), std::floor(rect.top())),
                  QPointF(std::ceil(rect.right()), std::ceil(rect.bottom())));
}

}  // namespace vd
