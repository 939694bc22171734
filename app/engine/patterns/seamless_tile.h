// Turns a pattern picture into a tile that repeats without a seam: pixels near the border blend
// towards the picture shifted by half its size, whose neighbours across the wrap are neighbours
// in the source. Pure; runs on workers.
#pragma once

#include <cstdint>
#include <vector>

namespace vd {

// rgba: straight 8-bit RGBA, rows packed, width x height x 4 bytes (throws std::invalid_argument
// otherwise). A picture with a side under 2 pixels has no band to blend and comes back unchanged.
std::vector<std::uint8_t> makeSeamlessRgba(const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace vd
