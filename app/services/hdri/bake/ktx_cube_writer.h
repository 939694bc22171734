// KTX 1.1 cube maps of packed R11F_G11F_B10F texels with the irradiance harmonics as the "sh"
// key-value, in the layout the 3D renderer's KTX loader reads.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vd::ibl {

// Six faces (+X, -X, +Y, -Y, +Z, -Z) of N x N words, rows from the top.
using CubeLevel = std::array<std::vector<uint32_t>, 6>;

// An unsigned float field with `mantissaBits` and a 5-bit exponent (bias 15); saturates at the
// largest finite value and gives 0 for anything not above 0.
uint32_t packUFloat(int mantissaBits, double value);

inline uint32_t packTexel(double r, double g, double b) {
    return packUFloat(6, r) | (packUFloat(6, g) << 11) | (packUFloat(5, b) << 22);
}

// Six significant digits, fixed for decimal exponents -6..5, else "d.ddddde+XX"; trailing zeros
// dropped; zero of either sign is "0".
std::string formatShValue(double value);

// Nine lines "r g b\n" of the 27 values.
std::string shText(const std::array<float, 27>& sh);

// levels largest first; faceSize is the first level's edge.
std::vector<uint8_t> writeKtxCube(const std::vector<CubeLevel>& levels, const std::array<float, 27>& sh,
                                  uint32_t faceSize);

}  // namespace vd::ibl
