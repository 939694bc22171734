#include "engine/filters/blur/smart_blur_mean.h"

#include "engine/filters/engine/band_slice.h"
#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/programs/texel_reads.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace vd {

namespace {

// The vertical weights' fixed point and floor, as the program's bilinear reads take them.
using program_math::floorOf;
using program_math::kWeightBits;
using program_math::kWeightOne;

// The grid's taps along one axis, each at a texel and a share of the next one, and the weights
// they add up to on each texel offset.
struct GridAxis {
    std::vector<int> first;
    std::vector<bool> firstCounts, nextCounts;  // whether the texel weighs anything
    std::vector<std::pair<int, float>> weights;
    int low = 0, high = 0;

    // Across: the share of the next texel is the tap's own fraction; down: the fraction rounded
    // to the fixed point of the program's vertical mix.
    GridAxis(const GridMeanSettings& settings, bool down) {
        const int half = std::max(1, settings.half);
        const float radius = std::max(0.0f, settings.radius);
        std::map<int, double> sum;
        for (int i = -half; i <= half; ++i) {
            const float offset = radius * float(i) / float(half);
            const float f = (offset + 0.5f) - 0.5f;
            const int texel = floorOf(f);
            float next = f - float(texel);
            if (down) next = float(int(next * kWeightOne + 0.5f)) / kWeightOne;
            first.push_back(texel);
            firstCounts.push_back(next < 1);
            nextCounts.push_back(next > 0);
            sum[texel] += 1.0 - next;
            sum[texel + 1] += next;
        }
        for (const auto& [offset, weight] : sum)
            if (weight > 0) weights.emplace_back(offset, float(weight));
        low = weights.front().first;
        high = weights.back().first;
    }
};

struct GridAxes {
    GridAxis across, down;
    int side;

    explicit GridAxes(const GridMeanSettings& settings)
        : across(settings, false), down(settings, true), side(2 * std::max(1, settings.half) + 1) {}
};

VD_INLINE void accumulate(float* __restrict__ out, const float* __restrict__ in, float weight, int count) {
    for (int i = 0; i < count; ++i) out[i] += weight * in[i];
}

// Per held row and pixel, a bit for each grid column whose tap there reads only transparent
// texels on that row; empty when the rows hold no transparent pixel.
std::vector<std::uint16_t> clearColumns(const BandSlice& slice, const GridAxis& across, int rowLo, int rowHi) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    const int width = slice.width;
    bool any = false;
    for (int r = rowLo; r <= rowHi && !any; ++r) {
        const std::uint8_t* row = bytes + slice.rowStart(r) * 4;
        for (int x = 0; x < width && !any; ++x) any = row[4 * x + 3] == 0;
    }
    if (!any) return {};
    std::vector<std::uint16_t> masks(std::size_t(rowHi - rowLo + 1) * std::size_t(width), 0);
    for (int r = rowLo; r <= rowHi; ++r) {
        const std::uint8_t* row = bytes + slice.rowStart(r) * 4;
        std::uint16_t* mask = masks.data() + std::size_t(r - rowLo) * std::size_t(width);
        const auto clear = [&](int x) { return row[4 * std::clamp(x, 0, width - 1) + 3] == 0; };
        for (int x = 0; x < width; ++x)
            for (std::size_t i = 0; i < across.first.size(); ++i) {
                const int texel = x + across.first[i];
                if (clear(texel) && (!across.nextCounts[i] || clear(texel + 1))) mask[x] |= std::uint16_t(1u << i);
            }
    }
    return masks;
}

// How many of the grid's taps around (x, y) read only transparent texels.
int clearTaps(const std::vector<std::uint16_t>& masks, const GridAxes& axes, int width, int height, int rowLo, int x,
              int y) {
    const std::uint16_t every = std::uint16_t((1u << axes.side) - 1);
    const auto maskAt = [&](int r) {
        return masks[std::size_t(std::clamp(r, 0, height - 1) - rowLo) * std::size_t(width) + std::size_t(x)];
    };
    int clear = 0;
    for (std::size_t j = 0; j < axes.down.first.size(); ++j) {
        const int r = y + axes.down.first[j];
        std::uint16_t both = every;
        if (axes.down.firstCounts[j]) both &= maskAt(r);
        if (axes.down.nextCounts[j]) both &= maskAt(r + 1);
        clear += __builtin_popcount(both);
    }
    return clear;
}

VD_INLINE void accumulateLevels(float* __restrict__ out, const std::uint8_t* __restrict__ in, float weight,
                                int count) {
    for (int i = 0; i < count; ++i) out[i] += weight * float(in[i]);
}

// Each output row's taps down first, into one padded row, then across it: two rows of floats a
// band, whatever its radius.
VD_INLINE void gridMeanBody(const BandSlice& slice, const GridAxes& axes, std::uint8_t* rows) {
    const int width = slice.width, height = slice.height, values = width * 4;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    const GridAxis &across = axes.across, &down = axes.down;
    const int rowLo = std::max(0, slice.start + down.low), rowHi = std::min(height - 1, slice.end - 1 + down.high);
    const int padLeft = std::max(0, -across.low), padded = width + padLeft + std::max(0, across.high);
    std::vector<float> downSums(std::size_t(padded) * 4);
    const std::vector<std::uint16_t> masks = clearColumns(slice, across, rowLo, rowHi);
    const int taps = axes.side * axes.side;
    std::vector<float> total(static_cast<std::size_t>(values));
    for (int y = slice.start; y < slice.end; ++y) {
        float* inside = downSums.data() + 4 * padLeft;
        std::fill_n(inside, values, 0.0f);
        for (const auto& [offset, weight] : down.weights)
            accumulateLevels(inside, bytes + slice.rowStart(y + offset) * 4, weight, values);
        // Past either side the edge pixels repeat, as the clamped reads find them.
        for (int p = 0; p < padded; ++p)
            if (p < padLeft || p >= padLeft + width)
                std::copy_n(inside + 4 * std::clamp(p - padLeft, 0, width - 1), 4, downSums.data() + 4 * p);
        std::fill(total.begin(), total.end(), 0.0f);
        for (const auto& [offset, weight] : across.weights)
            accumulate(total.data(), downSums.data() + 4 * (offset + padLeft), weight, values);
        const std::uint8_t* centre = bytes + slice.rowStart(y) * 4;
        std::uint8_t* out = rows + qsizetype(y - slice.start) * values;
        for (int x = 0; x < width; ++x) {
            const int alpha = centre[4 * x + 3];
            const int counted =
                masks.empty() || alpha == 0 ? taps : taps - clearTaps(masks, axes, width, height, rowLo, x, y);
            const float scale = 1.0f / (255.0f * float(counted)), opacity = float(alpha) * (1.0f / 255.0f);
            out[4 * x + 3] = std::uint8_t(alpha);
            for (int c = 0; c < 3; ++c) {
                const float v = std::clamp(std::min(total[std::size_t(4 * x + c)] * scale, opacity), 0.0f, 1.0f);
                out[4 * x + c] = std::min(std::uint8_t(std::min(v * 255.0f + 0.5f, 255.0f)), std::uint8_t(alpha));
            }
        }
    }
}

void gridMeanPortable(const BandSlice& slice, const GridAxes& axes, std::uint8_t* rows) {
    gridMeanBody(slice, axes, rows);
}

#if VD_HAVE_AVX2_PATH
VD_AVX2 void gridMeanAvx2(const BandSlice& slice, const GridAxes& axes, std::uint8_t* rows) {
    gridMeanBody(slice, axes, rows);
}
#endif

}  // namespace

int gridMeanHalo(const GridMeanSettings& settings) {
    const GridAxis down(settings, true);
    return std::max(-down.low, down.high);
}

void gridMeanRows(const BandSlice& slice, const GridMeanSettings& settings, std::uint8_t* rows) {
    const GridAxes axes(settings);
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) {
        gridMeanAvx2(slice, axes, rows);
        return;
    }
#endif
    gridMeanPortable(slice, axes, rows);
}

}  // namespace vd
