// The three brand colours a look is coloured from, and the harmonies that fill a missing one.
#pragma once

#include <cstdint>
#include <vector>

namespace vd {

inline constexpr uint32_t kFallbackBrandColor = 0xFF6D5BFFu;

struct BrandPalette {
    uint32_t primary = kFallbackBrandColor;
    uint32_t secondary = kFallbackBrandColor;
    uint32_t accent = kFallbackBrandColor;

    // Primary: the first colour of fair saturation and mid lightness (else of any usable
    // lightness, else the first); secondary: the first colour at distance 60 or more from it;
    // accent: the most saturated such colour. Missing roles come from the harmonies.
    static BrandPalette normalize(const std::vector<uint32_t>& colors);
    // Sum of the absolute 8-bit red, green and blue differences; alpha ignored.
    static int colorDistance(uint32_t a, uint32_t b);

    bool operator==(const BrandPalette&) const = default;
};

namespace color_harmony {
// The colour and its hue turned by 180°.
std::vector<uint32_t> complementary(uint32_t color);
// The colour, then its hue turned by -30°, then by +30°.
std::vector<uint32_t> analogous(uint32_t color);
}  // namespace color_harmony

}  // namespace vd
