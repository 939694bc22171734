// The colours of a tile's rim light, paired with the stops 0, 0.34, 0.62 and 1 from top
// to bottom.
#pragma once

#include <array>
#include <cstdint>

namespace vd {

// White at `topAlpha`, two transparent whites, white at `bottomAlpha` (alphas 0 to 1).
std::array<uint32_t, 4> tileRimColors(double topAlpha, double bottomAlpha);

inline constexpr std::array<double, 4> kTileRimStops{0.0, 0.34, 0.62, 1.0};

}  // namespace vd
