/*
 * Rebuilds a path in storage of its own, and boxes a path by walking its elements.
 */
#include "framework/canvas/private_path.h"

#include <algorithm>

namespace vd {

QPainterPath privatePathCopy(const QPainterPath& path) {
    QPainterPath copy;
    // addPath brings over only the elements, so the fill rule is carried across separately.
    copy.setFillRule(path.fillRule());
    copy.addPath(path);
    return copy;
}

QRectF pointBoundsOf(const QPainterPath& path) {
    const int count = path.elementCount();
    if (count == 0) return {};
    // Curve control points count too, so the box can exceed the drawn curve.
    double left = path.elementAt(0).x, right = left, top = path.elementAt(0).y, bottom = top;
    for (int i = 1; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        left = std::min(left, e.x);
        right = std::max(right, e.x);
        top = std::min(top, e.y);
        bottom = std::max(bottom, e.y);
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

}  // namespace vd
