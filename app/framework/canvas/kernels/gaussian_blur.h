// Separable Gaussian blur of 8-bit premultiplied RGBA or alpha-only images.
#pragma once

#include "framework/canvas/tile_mode.h"

#include <QImage>
#include <QPoint>

#include <cstdint>

namespace vd::kernels {

// Kernel half-width in pixels for a standard deviation: ceil(3 sigma), 0 for no blur.
int gaussianRadius(double sigma);

struct BlurredImage {
    QImage image;
    QPoint offset;  // where the result's top-left pixel lies relative to the input's
};

// Blurs image (Format_RGBA8888_Premultiplied or Format_Alpha8) with a true Gaussian of
// standard deviations sigmaX, sigmaY (pixels), sampled to 3 sigma. Outside the input the
// tile mode decides; with decal the result grows by the kernel radius on every side.
BlurredImage gaussianBlur(const QImage& image, double sigmaX, double sigmaY, TileMode tileMode);

// Rows [top, bottom) of gaussianBlur(image, sigmaX, sigmaY, TileMode::clamp), written into the
// same rows of out (an RGBA8888_Premultiplied image of image's size): a large image can be
// blurred a band at a time with no band of its own.
void gaussianBlurRows(const QImage& image, double sigmaX, double sigmaY, int top, int bottom, QImage& out);

// The same Gaussian on a packed plane of width x height bytes into out (the same size, not
// overlapping in), edges repeating outwards: no image is made on either side.
void gaussianBlurPlane(const std::uint8_t* in, std::uint8_t* out, int width, int height, double sigmaX,
                       double sigmaY);

}  // namespace vd::kernels
