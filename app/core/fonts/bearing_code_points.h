// The code points whose side bearings the bearing tables keep, in table order.
#pragma once

#include <cstdint>
#include <span>

namespace vd {

// 254 code points: ASCII 33-126, Latin-1 192-255, Đ đ Ơ ơ Ư ư and the Vietnamese letters
// U+1EA0-U+1EF9.
std::span<const std::uint32_t> bearingCodePoints();

}  // namespace vd
