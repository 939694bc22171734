// The body raster a material is painted over and where it lies on the pass canvas.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>

namespace vd {

struct MaterialBody {
    const QImage& image;
    QPointF offset;

    // The body raster's rectangle on the canvas (never the layer's bounds).
    QRectF rect() const { return QRectF(offset, QSizeF(image.width(), image.height())); }
};

}  // namespace vd
