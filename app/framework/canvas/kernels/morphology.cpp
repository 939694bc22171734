#include "framework/canvas/kernels/morphology.h"

#include "framework/canvas/kernels/band_runner.h"
#include "framework/canvas/kernels/image_allocation.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace vd::kernels {

namespace {

using u8 = std::uint8_t;

template <bool Dilate>
void combine(u8* out, const u8* in, int count) {
    for (int i = 0; i < count; ++i) out[i] = Dilate ? std::max(out[i], in[i]) : std::min(out[i], in[i]);
}

// Horizontal pass: row by row, the input padded with the neutral value on both sides.
template <bool Dilate>
QImage horizontal(const QImage& in, int radius, int grow) {
    const u8 neutral = Dilate ? 0 : 255;
    const int width = in.width() + 2 * grow;
    QImage out = allocateImage(QSize(width, in.height()), QImage::Format_RGBA8888_Premultiplied);
    // Row pointers come from bits() taken here: scanLine() is not safe to call from workers.
    u8* bits = out.bits();
    const std::int64_t stride = out.bytesPerLine();
    forEachBand(in.height(), std::int64_t(width) * (2 * radius + 1), [&](int begin, int end) {
        std::vector<u8> padded(std::size_t(width + 2 * radius) * 4, neutral);
        for (int y = begin; y < end; ++y) {
            std::copy_n(in.constScanLine(y), std::size_t(in.width()) * 4, padded.data() + (grow + radius) * 4);
            u8* o = bits + y * stride;
            std::copy_n(padded.data(), std::size_t(width) * 4, o);
            for (int k = 1; k <= 2 * radius; ++k) combine<Dilate>(o, padded.data() + k * 4, width * 4);
        }
    });
    return out;
}

// Vertical pass: output row y combines the input rows within the radius that exist.
template <bool Dilate>
QImage vertical(const QImage& in, int radius, int grow) {
    const int height = in.height() + 2 * grow;
    QImage out = allocateImage(QSize(in.width(), height), QImage::Format_RGBA8888_Premultiplied);
    u8* bits = out.bits();
    const std::int64_t stride = out.bytesPerLine();
    const int bytes = in.width() * 4;
    forEachBand(height, std::int64_t(in.width()) * (2 * radius + 1), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            u8* o = bits + y * stride;
            std::fill_n(o, bytes, Dilate ? u8(0) : u8(255));
            const int centre = y - grow;
            const int first = std::max(0, centre - radius);
            const int last = std::min(in.height() - 1, centre + radius);
            for (int s = first; s <= last; ++s) combine<Dilate>(o, in.constScanLine(s), bytes);
        }
    });
    return out;
}

template <bool Dilate>
MorphedImage run(const QImage& image, int rx, int ry) {
    const int gx = Dilate ? rx : 0, gy = Dilate ? ry : 0;
    QImage result = rx > 0 ? horizontal<Dilate>(image, rx, gx) : image;
    if (ry > 0) result = vertical<Dilate>(result, ry, gy);
    return {result, QPoint(-gx, -gy)};
}

}  // namespace

MorphedImage morphology(const QImage& image, int radiusX, int radiusY, bool dilate) {
    if (image.format() != QImage::Format_RGBA8888_Premultiplied)
        throw std::invalid_argument("morphology: unsupported image format");
    radiusX = std::max(0, radiusX);
    radiusY = std::max(0, radiusY);
    if (image.isNull() || (radiusX == 0 && radiusY == 0)) return {image, {0, 0}};
    return dilate ? run<true>(image, radiusX, radiusY) : run<false>(image, radiusX, radiusY);
}

}  // namespace vd::kernels
