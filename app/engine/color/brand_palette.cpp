/*
 * Picks three brand colours from a list whose order matters, and fills the gaps by turning the
 * primary's hue. normalize settles the primary first, because the other two roles are measured by
 * their distance from it.
 */
#include "engine/color/brand_palette.h"

#include "engine/color/rgba_f.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace vd {
namespace {

uint32_t rotated(uint32_t color, double degrees) {
    HslColor hsl = RgbaF::fromArgb(color).toHsl();
    // The inner fmod can leave a negative hue, which the added 360 lifts: 10 - 30 = -20 becomes
    // 340, while 350 + 30 = 380 becomes 20.
    hsl.hue = std::fmod(std::fmod(hsl.hue + degrees, 360.0) + 360.0, 360.0);
    return RgbaF::fromHsl(hsl).toArgb();
}

std::optional<uint32_t> firstWhere(const std::vector<uint32_t>& colors, auto&& test) {
    for (uint32_t color : colors) {
        if (test(RgbaF::fromArgb(color).toHsl())) return color;
    }
    return std::nullopt;
}

}  // namespace

int BrandPalette::colorDistance(uint32_t a, uint32_t b) {
    int sum = 0;
    // The channels are converted to int before subtracting, as an unsigned difference would wrap.
    for (int shift : {16, 8, 0}) sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return sum;
}

BrandPalette BrandPalette::normalize(const std::vector<uint32_t>& colors) {
    std::optional<uint32_t> chosen = firstWhere(colors, [](const HslColor& c) {
        return c.saturation >= 0.15 && c.lightness >= 0.15 && c.lightness <= 0.85;
    });
    if (!chosen) chosen = firstWhere(colors, [](const HslColor& c) { return c.lightness >= 0.08 && c.lightness <= 0.95; });
    const uint32_t primary = chosen.value_or(colors.empty() ? kFallbackBrandColor : colors.front());
    std::optional<uint32_t> secondary;
    std::optional<uint32_t> accent;
    // Below any real saturation, so that even a grey can become the accent.
    double accentSaturation = -1;
    for (uint32_t color : colors) {
        // Skips the primary itself (distance 0) and its near twins: black and 0x131313 are 57
        // apart, black and 0x141414 are 60 and pass.
        if (colorDistance(color, primary) < 60) continue;
        if (!secondary) secondary = color;
        const double saturation = RgbaF::fromArgb(color).toHsl().saturation;
        if (saturation > accentSaturation) {
            accent = color;
            accentSaturation = saturation;
        }
    }
    // With a single distant colour in the list, secondary and accent are both that colour. With
    // none, they are the primary's hue turned by +30° and by 180°.
    return BrandPalette{primary, secondary.value_or(color_harmony::analogous(primary).back()),
                        accent.value_or(color_harmony::complementary(primary)[1])};
}

namespace color_harmony {

std::vector<uint32_t> complementary(uint32_t color) { return {color, rotated(color, 180)}; }

std::vector<uint32_t> analogous(uint32_t color) { return {color, rotated(color, -30), rotated(color, 30)}; }

}  // namespace color_harmony

}  // namespace vd
