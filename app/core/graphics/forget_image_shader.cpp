#include "core/graphics/forget_image_shader.h"

#include <QImage>
#include <QPainter>

namespace vd {

void forgetImageShader(QPainter& painter) {
    // Qt's raster engine keeps its own copy of the last texture until it is given another
    // texture, so the shared plain brush is a one-pixel texture rather than a solid colour.
    static const QBrush plainBrush = [] {
        QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
        pixel.fill(Qt::black);
        return QBrush(pixel);
    }();
    painter.setPen(Qt::NoPen);
    painter.setBrush(plainBrush);
    painter.drawRect(QRectF(QPointF(-1000000.0, -1000000.0), QPointF(-999999.0, -999999.0)));
}

}  // namespace vd
