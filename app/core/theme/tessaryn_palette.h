// The named colours of one theme: backgrounds to strongest text, nine hues, the accent and
// the accent gradient's colours, all 32-bit ARGB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vd {

enum class Brightness { light, dark };

struct TessarynPalette {
    Brightness brightness = Brightness::dark;
    uint32_t backgroundDeep = 0;
    uint32_t backgroundRaised = 0;
    uint32_t background = 0;
    uint32_t surface = 0;
    uint32_t border = 0;
    uint32_t borderStrong = 0;
    uint32_t textFaint = 0;
    uint32_t textDisabled = 0;
    uint32_t textSubtle = 0;
    uint32_t textMuted = 0;
    uint32_t textSecondary = 0;
    uint32_t textPrimary = 0;
    uint32_t red = 0;
    uint32_t peach = 0;
    uint32_t yellow = 0;
    uint32_t green = 0;
    uint32_t teal = 0;
    uint32_t blue = 0;
    uint32_t mauve = 0;
    uint32_t lavender = 0;
    uint32_t pink = 0;
    uint32_t surfaceAlt = 0;
    uint32_t surfaceAltDeep = 0;
    uint32_t accent = 0;
    // Two or three colours.
    std::vector<uint32_t> accentGradientColors;

    bool isDark() const { return brightness == Brightness::dark; }

    bool operator==(const TessarynPalette&) const = default;
};

std::size_t hashValue(const TessarynPalette& palette);

}  // namespace vd

template <>
struct std::hash<vd::TessarynPalette> {
    std::size_t operator()(const vd::TessarynPalette& palette) const { return vd::hashValue(palette); }
};
