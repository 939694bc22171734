// Radiance files made in the tests: flat or run-length-encoded scanlines from RGBE bytes or
// from floats.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vd::test {

using Rgbe = std::array<uint8_t, 4>;

std::string hdrHeader(int width, int height);
// Each row flat (4 bytes a pixel) or run-length encoded per plane (literal spans only).
std::vector<uint8_t> hdrFile(int width, int height, const std::vector<Rgbe>& pixels, bool rle);
// Floats (3 per pixel) through the usual RGBE rounding.
std::vector<uint8_t> hdrFileFromFloats(int width, int height, const std::vector<float>& rgb, bool rle = true);
Rgbe toRgbe(float r, float g, float b);

}  // namespace vd::test
