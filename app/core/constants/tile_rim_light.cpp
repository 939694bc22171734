/*
 * Builds the four rim colours from two alphas, rounding each to a byte.
 */
#include "core/constants/tile_rim_light.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

uint32_t whiteAt(double alpha) {
    // NaN becomes 0 first, since clamp would let it through to lround.
    const double clamped = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
    return (static_cast<uint32_t>(std::lround(clamped * 255)) << 24) | 0x00FFFFFFu;
}

}  // namespace

std::array<uint32_t, 4> tileRimColors(double topAlpha, double bottomAlpha) {
    return {whiteAt(topAlpha), 0x00FFFFFFu, 0x00FFFFFFu, whiteAt(bottomAlpha)};
}

}  // namespace vd
