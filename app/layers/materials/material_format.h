// The number and colour texts of material cache keys.
#pragma once

#include <cstdint>
#include <string>

namespace vd::material_format {

// Fixed-point with the given decimals; -0 is written as 0.
std::string fixed(double value, int decimals);
// 32-bit ARGB in lower-case hexadecimal without leading zeros.
std::string hexColor(uint32_t color);

}  // namespace vd::material_format
