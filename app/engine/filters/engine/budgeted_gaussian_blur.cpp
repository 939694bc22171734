#include "engine/filters/engine/budgeted_gaussian_blur.h"

#include "framework/canvas/kernels/band_runner.h"
#include "framework/canvas/kernels/gaussian_blur.h"
#include "framework/canvas/kernels/image_allocation.h"
#include "engine/filters/model/filter_run_context.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vd {

namespace {

using u8 = std::uint8_t;

// Pixels a band of the direct blur holds at least, and how many kernel reaches high it is, so
// that the rows it blurs twice (its reach above and below) cost at most a quarter more.
constexpr std::int64_t kBandPixels = std::int64_t(1) << 21;
constexpr int kBandReaches = 8;

// The whole blur in bands of rows, each written straight into the result, so that a cancel
// between bands stops a large blur early.
QImage directBlur(const QImage& image, double sigma, const FilterRunContext& context) {
    const int reach = kernels::gaussianRadius(sigma);
    const int height = image.height();
    const int bandRows = int(std::max<std::int64_t>(
        {std::int64_t(kBandReaches) * reach, kBandPixels / std::max(1, image.width()), std::int64_t(64)}));
    if (height <= 2 * bandRows) return kernels::gaussianBlur(image, sigma, sigma, TileMode::clamp).image;
    QImage out = kernels::allocateImage(image.size(), image.format());
    for (int top = 0; top < height; top += bandRows) {
        context.throwIfCancelled();
        kernels::gaussianBlurRows(image, sigma, sigma, top, std::min(height, top + bandRows), out);
    }
    return out;
}

// The reduced picture with a margin of `margin` reduced pixels on every side, each pixel the
// average of a factor x factor block of the input extended by repeating its edges, so that the
// blur's reach beyond the input sees what a clamped blur of the input would.
struct Reduced {
    QImage image;
    int factor = 1;
    int margin = 0;
};

Reduced reduce(const QImage& image, int factor, int margin) {
    const int w = image.width(), h = image.height();
    const int cols = (w + factor - 1) / factor + 2 * margin;
    const int rows = (h + factor - 1) / factor + 2 * margin;
    // Each reduced column sums `factor` input columns of every input row.
    std::vector<float> columnSums(std::size_t(cols) * h * 4);
    kernels::forEachBand(h, std::int64_t(cols) * factor * 4, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const u8* row = image.constScanLine(y);
            float* out = columnSums.data() + std::size_t(y) * cols * 4;
            for (int i = 0; i < cols; ++i) {
                float sum[4] = {0, 0, 0, 0};
                for (int t = 0; t < factor; ++t) {
                    const int x = std::clamp((i - margin) * factor + t, 0, w - 1);
                    for (int c = 0; c < 4; ++c) sum[c] += row[x * 4 + c];
                }
                std::copy(sum, sum + 4, out + std::size_t(i) * 4);
            }
        }
    });
    Reduced reduced{kernels::allocateImage(QSize(cols, rows), QImage::Format_RGBA8888_Premultiplied), factor, margin};
    const float norm = 1.0f / float(factor * factor);
    kernels::forEachBand(rows, std::int64_t(cols) * factor * 4, [&](int begin, int end) {
        for (int j = begin; j < end; ++j) {
            u8* out = reduced.image.scanLine(j);
            for (int i = 0; i < cols * 4; ++i) {
                float sum = 0;
                for (int t = 0; t < factor; ++t) {
                    const int y = std::clamp((j - margin) * factor + t, 0, h - 1);
                    sum += columnSums[std::size_t(y) * cols * 4 + i];
                }
                out[i] = u8(std::clamp(int(sum * norm + 0.5f), 0, 255));
            }
        }
    });
    return reduced;
}

// Bilinear weights of one output coordinate on the reduced grid: the pixel centre x + 0.5 of
// the input lies at (x + 0.5) / factor - 0.5 + margin in reduced pixels.
struct Tap {
    int low = 0;
    int high = 0;
    float weight = 0;  // of high
};

std::vector<Tap> tapsFor(int length, const Reduced& reduced, int limit) {
    std::vector<Tap> taps(static_cast<std::size_t>(length));
    for (int x = 0; x < length; ++x) {
        const double u = (x + 0.5) / reduced.factor - 0.5 + reduced.margin;
        const int low = std::clamp(int(std::floor(u)), 0, limit - 1);
        taps[std::size_t(x)] = {low, std::min(low + 1, limit - 1), float(std::clamp(u - low, 0.0, 1.0))};
    }
    return taps;
}

QImage enlarge(const QImage& blurred, const Reduced& reduced, QSize size) {
    QImage out = kernels::allocateImage(size, QImage::Format_RGBA8888_Premultiplied);
    const std::vector<Tap> across = tapsFor(size.width(), reduced, blurred.width());
    const std::vector<Tap> down = tapsFor(size.height(), reduced, blurred.height());
    kernels::forEachBand(size.height(), std::int64_t(size.width()) * 8, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const Tap& v = down[std::size_t(y)];
            const u8* top = blurred.constScanLine(v.low);
            const u8* bottom = blurred.constScanLine(v.high);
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

}  // namespace

int gaussianReduction(double sigma) {
    if (!(sigma > kDirectBlurSigma)) return 1;
    return int(std::ceil(std::min(sigma, 1000.0) / kReducedBlurSigma));
}

QImage budgetedGaussianBlur(const QImage& image, double sigma, const FilterRunContext& context) {
    const int factor = gaussianReduction(sigma);
    if (image.isNull()) return image;
    if (factor == 1) return directBlur(image, sigma, context);
    const double clamped = std::min(sigma, 1000.0);
    // The block average already spreads each axis by a variance of (factor^2 - 1) / 12.
    const double reducedSigma = std::sqrt(std::max(clamped * clamped - (factor * factor - 1) / 12.0, 1.0)) / factor;
    const Reduced reduced = reduce(image, factor, kernels::gaussianRadius(reducedSigma) + 2);
    context.throwIfCancelled();
    const QImage blurred = kernels::gaussianBlur(reduced.image, reducedSigma, reducedSigma, TileMode::clamp).image;
    return enlarge(blurred, reduced, image.size());
}

}  // namespace vd
