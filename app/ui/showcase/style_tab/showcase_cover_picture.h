// A tile's picture: the preview scaled to cover a rounded box and centred, or a placeholder drawn
// over the box's background while there is none.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

#include <functional>

class QPainter;

namespace vd {

void paintShowcaseCoverPicture(QPainter& painter, const QRectF& box, const QImage& preview, const QColor& background,
                               const std::function<void()>& placeholder);

}  // namespace vd
