// The dissolve program: each pixel of the layer (sampler 1) is kept whole or dropped, kept when
// its alpha exceeds a threshold read from the noise picture (sampler 0) at the pixel's device
// position and scrambled by the seed. A kept pixel shows its colour at full opacity.
//
// Uniforms: 0, 1 the layer image's width and height; 2, 3 the device position of its top-left
// corner; 4 the seed's low 16 bits; 5 its next 16 bits.
#pragma once

#include <cstdint>

namespace vd {

struct FragmentProgram;

inline constexpr int kDissolveUniformCount = 6;

FragmentProgram dissolveProgram();

namespace dissolve {

// The threshold in (0, 1) that a pixel's alpha must exceed at device pixel (x, y), from the
// noise texel's red and green bytes at that position.
float threshold(std::uint8_t red, std::uint8_t green, std::uint32_t seed);
// Where the pixel at device (x, y) reads the noise picture of the given side, scrambled by seed.
int noiseColumn(std::int64_t x, std::uint32_t seed, int side);
int noiseRow(std::int64_t y, std::uint32_t seed, int side);

}  // namespace dissolve
}  // namespace vd
