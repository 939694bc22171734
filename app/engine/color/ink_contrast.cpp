/*
 * Measures contrast between two colours and uses it to pick or adjust an ink. The packed-colour
 * overload unpacks and forwards to the floating-point one, and both the choice of dark or white
 * and the lightness search are built on it.
 */
#include "engine/color/ink_contrast.h"

#include "core/graphics/srgb_transfer.h"

#include <algorithm>

namespace vd {
double inkLuminance(const RgbaF& c) {
    return 0.2126 * srgbToLinear(c.r) + 0.7152 * srgbToLinear(c.g) + 0.0722 * srgbToLinear(c.b);
}

double inkContrastRatio(const RgbaF& foreground, const RgbaF& background) {
    RgbaF front = foreground;
    // Both colours are made opaque so that the ink's alpha acts only as the blend weight.
    if (front.a < 1.0) front = background.withAlpha(1.0).lerp(foreground.withAlpha(1.0), foreground.a);
    const double a = inkLuminance(front);
    const double b = inkLuminance(background);
    // Ordering the two luminances makes the ratio independent of which is lighter. White on black
    // gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double inkContrastRatio(uint32_t foreground, uint32_t background) {
    return inkContrastRatio(RgbaF::fromArgb(foreground), RgbaF::fromArgb(background));
}

uint32_t onColorFor(uint32_t background) {
    return inkContrastRatio(kDarkInk, background) >= inkContrastRatio(0xFFFFFFFFu, background) ? kDarkInk
                                                                                               : 0xFFFFFFFFu;
}

uint32_t ensureLegibleInk(uint32_t ink, uint32_t background, double minimum) {
    const double start = inkContrastRatio(ink, background);
    if (start >= minimum) return ink;
    const HslColor hsl = RgbaF::fromArgb(ink).toHsl();
    const double direction = onColorFor(background) == 0xFFFFFFFFu ? 1.0 : -1.0;
    uint32_t best = ink;
    double bestRatio = start;
    for (int k = 1; k <= 20; ++k) {
        // Each step is counted from the starting lightness, so rounding does not build up. Going
        // up from 0.92 only 0.97 is tried, as 1.02 ends the loop.
        const double lightness = hsl.lightness + direction * 0.05 * k;
        if (lightness < 0 || lightness > 1) break;
        const uint32_t candidate = RgbaF::fromHsl(hsl.copyWith(std::nullopt, std::nullopt, std::nullopt, lightness)).toArgb();
        // The ratio is taken from the packed colour that would be returned, so its rounding is
        // already included.
        const double ratio = inkContrastRatio(candidate, background);
        if (ratio > bestRatio) {
            best = candidate;
            bestRatio = ratio;
        }
        if (ratio >= minimum) return candidate;
    }
    return best;
}

}  // namespace vd
