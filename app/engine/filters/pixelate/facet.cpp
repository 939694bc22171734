/*
 * Smooths flat areas while keeping edges, by comparing four square windows that each have the
 * pixel at one corner. RunSums first prepares horizontal sums for each held row, so that facetBand
 * adds r + 1 runs for a window and does not visit its (r + 1) squared pixels. The window with the
 * least luminance variance supplies the mean of all four channels.
 */
#include "engine/filters/pixelate/facet.h"

#include "engine/filters/stylize/stylize_common.h"

#include <array>
#include <vector>

namespace vd {

namespace {

constexpr int kPlanes = 6;  // R, G, B, A, L, L squared
using Sums = std::array<double, kPlanes>;

// Per held row and start column -r .. width - 1, the sums over the r + 1 pixels from there,
// positions clamped to the row.
class RunSums {
  public:
    // There are width + r possible starts, because a window may begin up to r columns left of the
    // image. The prefix array is reused from row to row; its first entry is not written and stays
    // zero.
    RunSums(const BandSlice& slice, int r) : _r(r), _span(slice.width + r) {
        const auto [held, heldEnd] = slice.sliceRows();
        _held = held;
        _runs.resize(std::size_t(heldEnd - held) * std::size_t(_span));
        std::vector<Sums> prefix(std::size_t(slice.width + 2 * r) + 1);
        for (int y = held; y < heldEnd; ++y) {
            for (int i = 0; i < slice.width + 2 * r; ++i) {
                const std::uint8_t* p = pixelAt(slice.bytes, slice, i - r, y);
                // The weights add up to 256, so white stays 255 after the shift. Whole numbers
                // keep the sums and squares exact in a double.
                const double l = (54 * p[0] + 183 * p[1] + 19 * p[2]) >> 8;
                const Sums v{double(p[0]), double(p[1]), double(p[2]), double(p[3]), l, l * l};
                for (int k = 0; k < kPlanes; ++k) prefix[std::size_t(i) + 1][k] = prefix[std::size_t(i)][k] + v[k];
            }
            for (int start = 0; start < _span; ++start) {
                Sums& run = _runs[std::size_t(y - held) * std::size_t(_span) + std::size_t(start)];
                // The difference of two prefix sums is the run between them: with r = 2, start 0
                // gives entry 3 minus entry 0, which is columns -2 to 0.
                for (int k = 0; k < kPlanes; ++k) run[k] = prefix[std::size_t(start + r) + 1][k] - prefix[std::size_t(start)][k];
            }
        }
    }

    // The run starting at column x (-r .. width - 1) of image row y, clamped to the image.
    const Sums& at(const BandSlice& slice, int x, int y) const {
        // The clamp is to the image, not to the held rows, so the slice must hold r rows beyond
        // the band wherever the image has them. facetBands asks for that halo.
        const int row = std::clamp(y, 0, slice.height - 1) - _held;
        return _runs[std::size_t(row) * std::size_t(_span) + std::size_t(x + _r)];
    }

  private:
    int _r, _span, _held = 0;
    std::vector<Sums> _runs;
};

QByteArray facetBand(const BandSlice& slice, int r) {
    QByteArray out = bandBuffer(slice);
    if (bandIsEmpty(slice)) return out;
    const RunSums runs(slice, r);
    const double n = double(r + 1) * (r + 1);
    for (int y = slice.start; y < slice.end; ++y)
        for (int x = 0; x < slice.width; ++x) {
            // Top left, top right, bottom left and bottom right; all four include the pixel
            // itself.
            const int tops[4] = {y - r, y - r, y, y};
            const int lefts[4] = {x - r, x, x - r, x};
            Sums best{};
            double bestVariance = INFINITY;
            for (int q = 0; q < 4; ++q) {
                Sums sum{};
                for (int row = tops[q]; row <= tops[q] + r; ++row) {
                    const Sums& run = runs.at(slice, lefts[q], row);
                    for (int k = 0; k < kPlanes; ++k) sum[k] += run[k];
                }
                // The mean of the squares minus the square of the mean: values 10 and 14 give 148
                // - 144 = 4.
                const double mean = sum[4] / n, variance = sum[5] / n - mean * mean;
                // On a tie the earlier window stays, so an evenly coloured area uses the top left
                // one.
                if (variance < bestVariance) bestVariance = variance, best = sum;
            }
            std::uint8_t* o = outputAt(out, slice, x, y);
            for (int c = 0; c < 4; ++c) o[c] = std::uint8_t(std::lround(best[c] / n));
        }
    return out;
}

}  // namespace

BandFilter facetBands(int radius) {
    // With a radius of 0 each window would be the pixel alone and the filter would do nothing, so
    // 1 is the least.
    const int r = std::clamp(radius, 1, 100000);
    return {r, [r](const BandSlice& slice) { return facetBand(slice, r); }};
}

Task<QImage> facet(QImage image, int radius, const FilterRunContext& context) {
    return runBandFilter(std::move(image), context, facetBands(radius));
}

}  // namespace vd
