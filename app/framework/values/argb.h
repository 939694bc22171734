// 32-bit ARGB colours as values and palettes hold them: the operations every layer shares.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vd {

constexpr int argbAlpha(std::uint32_t c) {
    return static_cast<int>((c >> 24) & 0xFF);
}
constexpr int argbRed(std::uint32_t c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
constexpr int argbGreen(std::uint32_t c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int argbBlue(std::uint32_t c) {
    return static_cast<int>(c & 0xFF);
}

constexpr std::uint32_t argbFromChannels(int a, int r, int g, int b) {
    return (static_cast<std::uint32_t>(a & 0xFF) << 24) | (static_cast<std::uint32_t>(r & 0xFF) << 16) |
           (static_cast<std::uint32_t>(g & 0xFF) << 8) | static_cast<std::uint32_t>(b & 0xFF);
}

// The colour with full alpha.
constexpr std::uint32_t argbOpaque(std::uint32_t color) {
    return color | 0xFF000000u;
}

// The colour with its alpha replaced by opacity (0 to 1, clamped; NaN counts as 0), red,
// green and blue kept.
inline std::uint32_t argbWithOpacity(std::uint32_t color, double opacity) {
    const double clamped = std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
    const auto alpha = static_cast<std::uint32_t>(std::lround(clamped * 255.0));
    return (color & 0x00FFFFFFu) | (alpha << 24);
}

// The colour with its alpha multiplied by factor (0 to 1, clamped; NaN counts as 0), rounded.
inline std::uint32_t argbScaleAlpha(std::uint32_t color, double factor) {
    const double clamped = std::isnan(factor) ? 0.0 : std::clamp(factor, 0.0, 1.0);
    const auto alpha = static_cast<std::uint32_t>(std::lround(double(color >> 24) * clamped));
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

// Source-over composite of foreground onto background, rounded to 8-bit channels.
inline std::uint32_t argbOver(std::uint32_t foreground, std::uint32_t background) {
    const double fa = argbAlpha(foreground) / 255.0;
    const double ba = argbAlpha(background) / 255.0;
    const double outA = fa + ba * (1.0 - fa);
    if (outA <= 0.0) return 0;
    const auto channel = [&](int f, int b) {
        const double v = (f * fa + b * ba * (1.0 - fa)) / outA;
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0)));
    };
    return argbFromChannels(
        static_cast<int>(std::lround(outA * 255.0)), channel(argbRed(foreground), argbRed(background)),
        channel(argbGreen(foreground), argbGreen(background)), channel(argbBlue(foreground), argbBlue(background)));
}

}  // namespace vd
