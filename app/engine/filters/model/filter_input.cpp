/*
 * Maps source positions, and fractions of the visible area, to pixels of the input image: the
 * source area's top-left corner is subtracted, then the scale applied.
 */
#include "engine/filters/model/filter_input.h"

#include <algorithm>

namespace vd {

// With sourceRect starting at (-10, 0) and a scale of 2, the source point (5, 3) lands on pixel
// (30, 6).
QPointF FilterInput::sourceToImage(QPointF source) const {
    return {(source.x() - sourceRect.left()) * scale, (source.y() - sourceRect.top()) * scale};
}

QPointF FilterInput::visibleFractionToImage(const PointValue& fraction) const {
    return sourceToImage(
        {visibleRect.left() + fraction.x * visibleRect.width(), visibleRect.top() + fraction.y * visibleRect.height()});
}

QRectF FilterInput::imageFrame() const {
    const QPointF a = sourceToImage(frame.topLeft());
    const QPointF b = sourceToImage(QPointF(frame.right(), frame.bottom()));
    const double left = std::min(a.x(), b.x());
    const double top = std::min(a.y(), b.y());
    return QRectF(left, top, std::max(a.x(), b.x()) - left, std::max(a.y(), b.y()) - top);
}

QPointF FilterInput::contentOriginInImage() const {
    if (contentOrigin) return *contentOrigin;
    return {-sourceRect.left() * scale, -sourceRect.top() * scale};
}

}  // namespace vd
