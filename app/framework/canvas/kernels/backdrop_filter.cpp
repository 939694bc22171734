/*
 * Filters the pixels that lie under a given area and returns an image the size of that area.
 * filterBackdrop works out which part of the backdrop the filter can reach and crops it, then
 * takes one of two routes. A blur with large sigmas goes through shrinkByBox, gaussianBlur and
 * enlargeByFactor; anything else goes through applyImageFilter and a final crop. Positions are
 * carried beside the images as origins in device pixels, so each step has to pass on where its
 * top-left pixel lies. The shrink and enlarge loops run in bands of rows that write separate parts
 * of the output.
 */
#include "framework/canvas/kernels/backdrop_filter.h"

#include "framework/canvas/kernels/band_runner.h"
#include "framework/canvas/kernels/gaussian_blur.h"
#include "framework/canvas/kernels/image_allocation.h"
#include "framework/canvas/kernels/image_filter_runner.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vd::kernels {

namespace {

using u8 = std::uint8_t;

// The smallest sigma, in shrunk pixels, that a shrunk blur keeps.
constexpr double kMinShrunkSigma = 4;

// The pixels of image (placed at origin) inside area; transparent where image has none.
QImage cropTo(const QImage& image, QPoint origin, const QRect& area) {
    // Pixels are copied as four bytes each, so image must be in a 32-bit format with the same
    // channel order as the output.
    QImage out = allocateImage(area.size(), QImage::Format_RGBA8888_Premultiplied);
    out.fill(Qt::transparent);
    // Without an overlap this is an empty rectangle whose bottom lies above its top, so the loop
    // does not run and the result stays transparent.
    const QRect overlap = area & QRect(origin, image.size());
    for (int y = overlap.top(); y <= overlap.bottom(); ++y)
        std::copy_n(image.constScanLine(y - origin.y()) + std::int64_t(overlap.left() - origin.x()) * 4,
                    std::size_t(overlap.width()) * 4,
                    out.scanLine(y - area.top()) + std::int64_t(overlap.left() - area.left()) * 4);
    return out;
}

}  // namespace

int shrinkFactorFor(double sigmaX, double sigmaY) {
    // The smaller sigma decides, so that neither axis falls below the minimum: 8 gives 8 / 2 = 4
    // and factor 2, 16 gives 4, and 32 or more gives 8. If one axis has no blur the factor stays
    // 1.
    const double sigma = std::min(sigmaX, sigmaY);
    int factor = 1;
    while (factor < 8 && sigma / (factor * 2) >= kMinShrunkSigma) factor *= 2;
    return factor;
}

QImage enlargeByFactor(const QImage& small, QPoint smallOrigin, int factor, const QRect& area) {
    const int channels = small.format() == QImage::Format_Alpha8 ? 1 : 4;
    QImage out = allocateImage(area.size(), small.format());
    // Fetched once before the bands start, because the non-const bits() may detach the image; the
    // workers then just write through the pointer.
    u8* bits = out.bits();
    const std::int64_t stride = out.bytesPerLine();
    // small needs at least one pixel on both axes, or the clamps below would get an upper bound
    // under their lower one.
    const int sw = small.width(), sh = small.height();
    // Horizontal taps are the same for every row.
    std::vector<int> x0s(area.width()), x1s(area.width());
    std::vector<std::uint32_t> wx(area.width());
    for (int i = 0; i < area.width(); ++i) {
        // Maps pixel centre to pixel centre, hence the two halves. With factor 4, the pixel 2 to
        // the right of smallOrigin gives 2.5 / 4 - 0.5 = 0.125: taps 0 and 1, with weight 32 of
        // 256 on the second.
        const double sx = (area.left() + i - smallOrigin.x() + 0.5) / factor - 0.5;
        const double fx = std::floor(sx);
        // Beyond an edge both taps land on the same pixel, so the edge colour is repeated. The
        // first pixel at factor 4 gives -0.375, and its taps -1 and 0 both become 0.
        x0s[i] = std::clamp(int(fx), 0, sw - 1);
        x1s[i] = std::clamp(int(fx) + 1, 0, sw - 1);
        wx[i] = std::uint32_t(std::lround((sx - fx) * 256));
    }
    forEachBand(area.height(), area.width() * channels, [&](int begin, int end) {
        for (int row = begin; row < end; ++row) {
            const double sy = (area.top() + row - smallOrigin.y() + 0.5) / factor - 0.5;
            const double fy = std::floor(sy);
            const u8* r0 = small.constScanLine(std::clamp(int(fy), 0, sh - 1));
            const u8* r1 = small.constScanLine(std::clamp(int(fy) + 1, 0, sh - 1));
            const std::uint32_t wy = std::uint32_t(std::lround((sy - fy) * 256));
            u8* o = bits + row * stride;
            for (int i = 0; i < area.width(); ++i) {
                const u8* a = r0 + x0s[i] * channels;
                const u8* b = r0 + x1s[i] * channels;
                const u8* c = r1 + x0s[i] * channels;
                const u8* d = r1 + x1s[i] * channels;
                const std::uint32_t w = wx[i];
                for (int k = 0; k < channels; ++k) {
                    const std::uint32_t top = a[k] * (256 - w) + b[k] * w;
                    const std::uint32_t bottom = c[k] * (256 - w) + d[k] * w;
                    // The two weights scale by 256 * 256, which the shift by 16 removes after
                    // adding half for rounding. The largest sum, 255 * 65536 + 32768, fits in 32
                    // bits.
                    o[i * channels + k] = u8((top * (256 - wy) + bottom * wy + (1u << 15)) >> 16);
                }
            }
        }
    });
    return out;
}

QImage shrinkByBox(const QImage& image, int factor) {
    const int channels = image.format() == QImage::Format_Alpha8 ? 1 : 4;
    // Rounds up so that a partial block at the right or bottom still gets a pixel: width 10 at
    // factor 4 gives 3.
    const int w = (image.width() + factor - 1) / factor, h = (image.height() + factor - 1) / factor;
    QImage out = allocateImage(QSize(w, h), channels == 1 ? QImage::Format_Alpha8 : QImage::Format_RGBA8888_Premultiplied);
    u8* bits = out.bits();
    const std::int64_t stride = out.bytesPerLine();
    forEachBand(h, std::int64_t(w) * factor * factor, [&](int begin, int end) {
        // Belongs to one band, so threads share no sums; it is cleared again for every output row.
        std::vector<std::uint32_t> sums(std::size_t(w) * channels);
        for (int y = begin; y < end; ++y) {
            std::fill(sums.begin(), sums.end(), 0u);
            const int firstRow = y * factor, lastRow = std::min(image.height(), firstRow + factor);
            for (int sy = firstRow; sy < lastRow; ++sy) {
                const u8* in = image.constScanLine(sy);
                for (int x = 0; x < image.width(); ++x)
                    for (int k = 0; k < channels; ++k) sums[(x / factor) * channels + k] += in[x * channels + k];
            }
            u8* o = bits + y * stride;
            for (int x = 0; x < w; ++x) {
                // The last block may be narrower: for width 10 and factor 4, block 2 has 10 - 8 =
                // 2 columns. Dividing by the real count keeps the edge from darkening.
                const int columns = std::min(image.width(), (x + 1) * factor) - x * factor;
                const std::uint32_t count = std::uint32_t(columns * (lastRow - firstRow));
                for (int k = 0; k < channels; ++k)
                    o[x * channels + k] = u8((sums[x * channels + k] + count / 2) / count);
            }
        }
    });
    return out;
}

QImage filterBackdrop(const ImageFilter& filter, const QImage& below, QPoint belowOrigin, const QRect& area,
                      const QTransform& ctm) {
    const QRect belowRect(belowOrigin, below.size());
    const int reach = imageFilterReach(filter, ctm);
    // A negative reach means that no bound is known, so the whole backdrop is read.
    const QRect source = (reach < 0 ? belowRect : area.adjusted(-reach, -reach, reach, reach)) & belowRect;
    // The caller gets a null image here, not a transparent one of the size of area.
    if (area.isEmpty() || source.isEmpty()) return {};
    const QImage input = cropTo(below, belowOrigin, source);
    if (filter.kind() == ImageFilter::Kind::blur) {
        const double sx = filter.x() * axisScaleX(ctm), sy = filter.y() * axisScaleY(ctm);
        const int factor = shrinkFactorFor(sx, sy);
        if (factor > 1) {
            const QImage small = shrinkByBox(input, factor);
            const BlurredImage blurred = gaussianBlur(small, sx / factor, sy / factor, filter.tileMode());
            // The blur's offset is in shrunk pixels and is multiplied back to device pixels.
            // Enlarging straight over area also does the final crop.
            return enlargeByFactor(blurred.image, source.topLeft() + blurred.offset * factor, factor, area);
        }
    }
    const PlacedImage filtered = applyImageFilter(filter, PlacedImage{input, source.topLeft()}, ctm);
    return cropTo(filtered.image, filtered.origin, area);
}

}  // namespace vd::kernels
