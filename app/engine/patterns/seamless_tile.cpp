#include "engine/patterns/seamless_tile.h"

#include "framework/canvas/kernels/band_runner.h"

#include <algorithm>
#include <stdexcept>

namespace vd {
namespace {

double smoothstep(double t) {
    return t * t * (3.0 - 2.0 * t);
}

// The blend weight of each index along one side and the index it blends with.
struct Axis {
    std::vector<double> weight;
    std::vector<int> partner;
    int inner = 0;  // indices [inner, size - inner) keep their value
};

Axis axisOf(int size) {
    const double band = std::clamp(0.25 * size, 1.0, size / 2.0);
    Axis axis;
    axis.weight.resize(size);
    axis.partner.resize(size);
    axis.inner = size;
    for (int i = 0; i < size; ++i) {
        axis.weight[i] = smoothstep(std::clamp(std::min(i, size - 1 - i) / band, 0.0, 1.0));
        axis.partner[i] = (i + size / 2) % size;
        if (axis.weight[i] == 1.0 && axis.inner == size) axis.inner = i;
    }
    return axis;
}

// Blends count pixels (4 channels each) with their partners; channelWeights holds the column
// weight of every channel. Adding a half and truncating rounds halves away from zero, as all
// values here are non-negative.
void blendRun(const std::uint8_t* own, const std::uint8_t* partner, const double* channelWeights, double rowWeight,
              std::uint8_t* out, int count) {
    for (int k = 0; k < count * 4; ++k) {
        const double weight = channelWeights[k] * rowWeight;
        out[k] = static_cast<std::uint8_t>(static_cast<int>(own[k] * weight + partner[k] * (1.0 - weight) + 0.5));
    }
}

// The row in two runs whose partners are contiguous: columns [0, w - w/2) pair with [w/2, w),
// the rest with [0, w/2). out starts as a copy of the source, so an inner row's middle, which
// its bands leave alone, is already right.
void blendRow(const std::uint8_t* source, std::uint8_t* out, int width, int row, const Axis& xs,
              const std::vector<double>& channelWeights, const Axis& ys) {
    const size_t stride = static_cast<size_t>(width) * 4;
    const std::uint8_t* own = source + row * stride;
    const std::uint8_t* partner = source + ys.partner[row] * stride;
    std::uint8_t* target = out + row * stride;
    const double rowWeight = ys.weight[row];
    const int half = width / 2;
    const int first = width - half;
    auto blend = [&](int begin, int end) {
        if (begin >= end) return;
        const int partnerBegin = begin < first ? begin + half : begin - first;
        blendRun(own + begin * 4, partner + partnerBegin * 4, channelWeights.data() + begin * 4, rowWeight,
                 target + begin * 4, end - begin);
    };
    auto blendSplit = [&](int begin, int end) {
        blend(begin, std::min(end, first));
        blend(std::max(begin, first), end);
    };
    if (rowWeight == 1.0 && xs.inner < width - xs.inner) {
        blendSplit(0, xs.inner);
        blendSplit(width - xs.inner, width);
    } else {
        blendSplit(0, width);
    }
}

}  // namespace

std::vector<std::uint8_t> makeSeamlessRgba(const std::vector<std::uint8_t>& rgba, int width, int height) {
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        throw std::invalid_argument("the picture's bytes are not width x height x 4");
    if (width < 2 || height < 2) return rgba;
    const Axis xs = axisOf(width);
    const Axis ys = axisOf(height);
    std::vector<double> channelWeights(static_cast<size_t>(width) * 4);
    for (size_t k = 0; k < channelWeights.size(); ++k) channelWeights[k] = xs.weight[k / 4];
    // A copy rather than a zeroed buffer: the pages are touched once, and the middle stays as it is.
    std::vector<std::uint8_t> out(rgba);
    kernels::forEachBand(height, width, [&](int begin, int end) {
        for (int row = begin; row < end; ++row) blendRow(rgba.data(), out.data(), width, row, xs, channelWeights, ys);
    });
    return out;
}

}  // namespace vd
