// A picture averaged down by a whole factor and interpolated back up: how a filter too costly for
// its picture runs on a coarser raster. Each reduced pixel is the mean of a factor x factor block
// of the picture extended by repeating its edges; the enlargement is bilinear between reduced
// pixel centres. Both run in bands on the shared worker pool.
#pragma once

#include <QImage>
#include <QSize>

namespace vd {

// The reduced picture with `margin` reduced pixels on every side beyond the picture's own
// ceil(size / factor); reduced pixel (i, j) covers the picture's pixels from
// ((i - margin) factor, (j - margin) factor), factor wide and high.
struct ReducedRaster {
    QImage image;
    int factor = 1;
    int margin = 0;
};

// image in Format_RGBA8888_Premultiplied; so is the answer.
ReducedRaster reduceRaster(const QImage& image, int factor, int margin = 0);

// The picture of `size` drawn from `pixels`, a picture laid out on reduced's grid (the reduced
// image itself, or a filter's answer of its size): the centre of pixel x lies at
// (x + 0.5) / factor - 0.5 + margin in reduced pixels.
QImage enlargeRaster(const QImage& pixels, const ReducedRaster& reduced, QSize size);

}  // namespace vd
