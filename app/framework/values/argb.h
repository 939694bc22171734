// 32-bit ARGB colours as values and palettes hold them: the operations every layer shares.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vd {

// The colour with its alpha replaced by opacity (0 to 1, clamped; NaN counts as 0), red,
// green and blue kept.
inline std::uint32_t argbWithOpacity(std::uint32_t color, double opacity) {
    const double clamped = std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
    const auto alpha = static_cast<std::uint32_t>(std::lround(clamped * 255.0));
    return (color & 0x00FFFFFFu) | (alpha << 24);
}

// a + (b - a) * t per channel, rounded and clamped to 0..255; t outside 0..1 extrapolates.
inline std::uint32_t lerpArgb(std::uint32_t a, std::uint32_t b, double t) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = (a >> shift) & 0xFFu;
        const double cb = (b >> shift) & 0xFFu;
        const auto mixed = static_cast<std::uint32_t>(std::clamp(std::round(ca + (cb - ca) * t), 0.0, 255.0));
        result |= mixed << shift;
    }
    return result;
}

}  // namespace vd
