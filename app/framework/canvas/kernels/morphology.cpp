#include "framework/canvas/kernels/morphology.h"

#include "framework/canvas/kernels/image_allocation.h"
#include "framework/canvas/kernels/running_extreme.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vd::kernels {

namespace {

// The input inside a transparent margin of gx, gy pixels: a dilated result grows into it, and
// transparent pixels never win a maximum.
QImage withMargin(const QImage& image, int gx, int gy) {
    QImage out = allocateImage(QSize(image.width() + 2 * gx, image.height() + 2 * gy), image.format());
    out.fill(Qt::transparent);
    const std::size_t rowBytes = std::size_t(image.width()) * 4;
    uchar* bits = out.bits();
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(bits + std::ptrdiff_t(y + gy) * out.bytesPerLine() + std::ptrdiff_t(gx) * 4, image.constScanLine(y),
                    rowBytes);
    return out;
}

}  // namespace

MorphedImage morphology(const QImage& image, int radiusX, int radiusY, bool dilate) {
    if (image.format() != QImage::Format_RGBA8888_Premultiplied)
        throw std::invalid_argument("morphology: unsupported image format");
    radiusX = std::max(0, radiusX);
    radiusY = std::max(0, radiusY);
    if (image.isNull() || (radiusX == 0 && radiusY == 0)) return {image, {0, 0}};
    // Outside pixels take no part: an eroded line repeats its end pixels, which are in every
    // window that reaches past them anyway.
    const int gx = dilate ? radiusX : 0, gy = dilate ? radiusY : 0;
    QImage result = withMargin(image, gx, gy);
    uchar* bits = result.bits();
    runningExtremePass(bits + std::ptrdiff_t(gy) * result.bytesPerLine(), result.width(), image.height(),
                       result.bytesPerLine(), 4, radiusX, dilate, true);
    runningExtremePass(bits, result.width(), result.height(), result.bytesPerLine(), 4, radiusY, dilate, false);
    return {result, QPoint(-gx, -gy)};
}

}  // namespace vd::kernels
