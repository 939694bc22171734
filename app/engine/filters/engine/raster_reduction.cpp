#include "engine/filters/engine/raster_reduction.h"

#include "framework/canvas/kernels/band_runner.h"
#include "framework/canvas/kernels/image_allocation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vd {

namespace {

using u8 = std::uint8_t;

// One reduced row: each block's sum taken row by row, each row's part summed across first, in
// float, so that every caller gets the same bytes whatever the bands.
void reduceRow(const QImage& image, int j, const ReducedRaster& reduced, std::vector<float>& sums, u8* out) {
    const int w = image.width(), h = image.height(), factor = reduced.factor, margin = reduced.margin;
    const int cols = reduced.image.width();
    std::fill(sums.begin(), sums.end(), 0.0f);
    for (int t = 0; t < factor; ++t) {
        const u8* row = image.constScanLine(std::clamp((j - margin) * factor + t, 0, h - 1));
        for (int i = 0; i < cols; ++i) {
            float part[4] = {0, 0, 0, 0};
            for (int s = 0; s < factor; ++s) {
                const int x = std::clamp((i - margin) * factor + s, 0, w - 1);
                for (int c = 0; c < 4; ++c) part[c] += row[x * 4 + c];
            }
            for (int c = 0; c < 4; ++c) sums[std::size_t(i) * 4 + c] += part[c];
        }
    }
    const float norm = 1.0f / float(factor * factor);
    for (int i = 0; i < cols * 4; ++i) out[i] = u8(std::clamp(int(sums[std::size_t(i)] * norm + 0.5f), 0, 255));
}

}  // namespace

ReducedRaster reduceRaster(const QImage& image, int factor, int margin) {
    const int cols = (image.width() + factor - 1) / factor + 2 * margin;
    const int rows = (image.height() + factor - 1) / factor + 2 * margin;
    ReducedRaster reduced{kernels::allocateImage(QSize(cols, rows), QImage::Format_RGBA8888_Premultiplied), factor,
                          margin};
    // Row by row, so that nothing beyond a row of sums a band is held besides the answer.
    kernels::forEachBand(rows, std::int64_t(cols) * factor * factor * 4, [&](int begin, int end) {
        std::vector<float> sums(std::size_t(cols) * 4);
        for (int j = begin; j < end; ++j) reduceRow(image, j, reduced, sums, reduced.image.scanLine(j));
    });
    return reduced;
}

namespace {

// Bilinear weights of one output coordinate on the reduced grid: the pixel centre x + 0.5 of
// the input lies at (x + 0.5) / factor - 0.5 + margin in reduced pixels.
struct Tap {
    int low = 0;
    int high = 0;
    float weight = 0;  // of high
};

std::vector<Tap> tapsFor(int length, const ReducedRaster& reduced, int limit) {
    std::vector<Tap> taps(static_cast<std::size_t>(length));
    for (int x = 0; x < length; ++x) {
        const double u = (x + 0.5) / reduced.factor - 0.5 + reduced.margin;
        const int low = std::clamp(int(std::floor(u)), 0, limit - 1);
        taps[std::size_t(x)] = {low, std::min(low + 1, limit - 1), float(std::clamp(u - low, 0.0, 1.0))};
    }
    return taps;
}

}  // namespace

QImage enlargeRaster(const QImage& pixels, const ReducedRaster& reduced, QSize size) {
    QImage out = kernels::allocateImage(size, QImage::Format_RGBA8888_Premultiplied);
    const std::vector<Tap> across = tapsFor(size.width(), reduced, pixels.width());
    const std::vector<Tap> down = tapsFor(size.height(), reduced, pixels.height());
    kernels::forEachBand(size.height(), std::int64_t(size.width()) * 8, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const Tap& v = down[std::size_t(y)];
            const u8* top = pixels.constScanLine(v.low);
            const u8* bottom = pixels.constScanLine(v.high);
            u8* row = out.scanLine(y);
            for (int x = 0; x < size.width(); ++x) {
                const Tap& t = across[std::size_t(x)];
                for (int c = 0; c < 4; ++c) {
                    const float upper = top[t.low * 4 + c] + (top[t.high * 4 + c] - top[t.low * 4 + c]) * t.weight;
                    const float lower =
                        bottom[t.low * 4 + c] + (bottom[t.high * 4 + c] - bottom[t.low * 4 + c]) * t.weight;
                    row[x * 4 + c] = u8(std::clamp(int(upper + (lower - upper) * v.weight + 0.5f), 0, 255));
                }
            }
        }
    });
    return out;
}

}  // namespace vd
