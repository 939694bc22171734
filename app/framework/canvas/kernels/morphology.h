// Erode (minimum) and dilate (maximum) of premultiplied RGBA over a rectangle of pixels.
#pragma once

#include <QImage>
#include <QPoint>

namespace vd::kernels {

struct MorphedImage {
    QImage image;
    QPoint offset;  // where the result's top-left pixel lies relative to the input's
};

// Each channel becomes the minimum (erode) or maximum (dilate) over the (2rx+1) x (2ry+1)
// pixels around it; pixels outside the input take no part. A dilated result grows by the
// radii on every side, an eroded one keeps the input's bounds.
MorphedImage morphology(const QImage& image, int radiusX, int radiusY, bool dilate);

}  // namespace vd::kernels
