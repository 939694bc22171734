#include "engine/filters/engine/budgeted_gaussian_blur.h"

#include "framework/canvas/kernels/gaussian_blur.h"
#include "framework/canvas/kernels/image_allocation.h"
#include "engine/filters/engine/raster_reduction.h"
#include "engine/filters/model/filter_run_context.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vd {

namespace {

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
    // The margin lets the blur's reach beyond the input see what a clamped blur of the input would.
    const ReducedRaster reduced = reduceRaster(image, factor, kernels::gaussianRadius(reducedSigma) + 2);
    context.throwIfCancelled();
    const QImage blurred = kernels::gaussianBlur(reduced.image, reducedSigma, reducedSigma, TileMode::clamp).image;
    return enlargeRaster(blurred, reduced, image.size());
}

}  // namespace vd
