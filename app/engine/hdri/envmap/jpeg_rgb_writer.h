// Baseline JPEG of tightly packed 8-bit RGB rows, top row first.
#pragma once

#include <cstdint>
#include <vector>

namespace vd {

// Throws std::runtime_error when the codec refuses the picture.
std::vector<uint8_t> encodeJpegRgb(const std::vector<uint8_t>& rgb, int width, int height, int quality);

}  // namespace vd
