// Cube faces of a pyramid: the sharp level by one lookup per texel, rough levels by GGX
// importance samples read from coarser levels by their solid angle.
#pragma once

#include "services/hdri/bake/env_pyramid.h"
#include "services/hdri/bake/ktx_cube_writer.h"

#include <array>
#include <cstdint>

namespace vd::ibl {

// The 32 bits of i reversed, over 2^32.
double radicalInverse(uint32_t i);

// Unnormalised direction of texel (row j, column k) of an N x N face (+X, -X, +Y, -Y, +Z, -Z).
std::array<double, 3> faceDirection(int face, int j, int k, int n);

// Level i (face 256 >> i) for roughness r, each texel times scale, packed.
CubeLevel prefilterLevel(const EnvPyramid& pyramid, int levelIndex, double scale, double roughness);

// One bilinear lookup per texel in the pyramid's first level.
CubeLevel sharpFaces(const EnvPyramid& pyramid, int faceSize, double scale);

}  // namespace vd::ibl
