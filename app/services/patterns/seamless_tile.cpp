/*
 * Makes opposite edges of an RGBA picture meet by fading each pixel near the border into the one
 * half a picture away in both directions. An Axis is worked out once per side and holds the
 * weights and partner indices. The rows are then blended in bands. Source and result are separate
 * buffers, because a row also reads its partner row, which must still hold its source values.
 */
#include "services/patterns/seamless_tile.h"

#include "framework/canvas/kernels/band_runner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// Needs size >= 2, or the clamp's upper bound falls below its lower one. For size 8 the band is 2,
// the weights are 0, 0.5, 1, 1, 1, 1, 0.5, 0 and inner is 2. Index 0 then shows source index 4 and
// index 7 shows 3, which are neighbours in the source.
Axis axisOf(int size) {
    const double band = std::clamp(0.25 * size, 1.0, size / 2.0);
    Axis axis;
    axis.weight.resize(size);
    axis.partner.resize(size);
    // size stands for "no index has full weight", as happens with size 2.
    axis.inner = size;
    for (int i = 0; i < size; ++i) {
        axis.weight[i] = smoothstep(std::clamp(std::min(i, size - 1 - i) / band, 0.0, 1.0));
        axis.partner[i] = (i + size / 2) % size;
        if (axis.weight[i] == 1.0 && axis.inner == size) axis.inner = i;
    }
    return axis;
}

void blendPixel(const std::uint8_t* own, const std::uint8_t* partner, double weight, std::uint8_t* out) {
    const double rest = 1.0 - weight;
    // The two weights add up to 1, so adding 0.5 and flooring rounds to nearest without leaving 0
    // to 255.
    for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>(std::floor(own[c] * weight + partner[c] * rest + 0.5));
}

void blendRow(const std::uint8_t* source, std::uint8_t* out, int width, int row, const Axis& xs, const Axis& ys) {
    const size_t stride = static_cast<size_t>(width) * 4;
    const std::uint8_t* own = source + row * stride;
    const std::uint8_t* partner = source + ys.partner[row] * stride;
    std::uint8_t* target = out + row * stride;
    const double rowWeight = ys.weight[row];
    const bool innerRow = rowWeight == 1.0;
    for (int j = 0; j < width; ++j) {
        // Where both weights are 1 blending would return the source bytes, so the whole run is
        // copied. At width 8 this copies 2 to 5, and the loop's own increment resumes at 6.
        if (innerRow && j == xs.inner && xs.inner < width - xs.inner) {
            const int end = width - xs.inner;
            std::memcpy(target + j * 4, own + j * 4, static_cast<size_t>(end - j) * 4);
            j = end - 1;
            continue;
        }
        blendPixel(own + j * 4, partner + xs.partner[j] * 4, xs.weight[j] * rowWeight, target + j * 4);
    }
}

}  // namespace

std::vector<std::uint8_t> makeSeamlessRgba(const std::vector<std::uint8_t>& rgba, int width, int height) {
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        throw std::invalid_argument("the picture's bytes are not width x height x 4");
    if (width < 2 || height < 2) return rgba;
    const Axis xs = axisOf(width);
    const Axis ys = axisOf(height);
    std::vector<std::uint8_t> out(rgba.size());
    kernels::forEachBand(height, width, [&](int begin, int end) {
        for (int row = begin; row < end; ++row) blendRow(rgba.data(), out.data(), width, row, xs, ys);
    });
    return out;
}

}  // namespace vd
