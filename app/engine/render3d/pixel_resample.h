// The two pixel steps around the CPU renderer: the exact area average that brings a supersampled
// frame to its size, and the scan for the model's silhouette at the bottom of a frame.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vd {

// RGBA bytes of the smaller picture; the input itself when the sizes are equal.
std::vector<uint8_t> downsampleRgba(std::vector<uint8_t> rgba, int srcWidth, int srcHeight, int dstWidth, int dstHeight);

// [bottom row, leftmost column, rightmost column] of the pixels with alpha above 8 near the lowest
// such row, or none.
std::optional<std::array<int, 3>> scanSilhouette(const uint8_t* rgba, int width, int height);

}  // namespace vd
