// The engine's one rule between premultiplied and straight 8-bit colour, with truncating
// integer division, so that every CPU filter rounds alike.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vd {

inline constexpr std::uint8_t toStraight(std::uint32_t c, std::uint32_t a) {
    if (a == 0) return 0;
    if (a == 255) return std::uint8_t(c);
    return std::uint8_t(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
}

inline constexpr std::uint8_t toPremultiplied(std::uint32_t v, std::uint32_t a) {
    if (a == 255) return std::uint8_t(v);
    if (a == 0) return 0;
    return std::uint8_t((a * v + 127) / 255);
}

}  // namespace vd
