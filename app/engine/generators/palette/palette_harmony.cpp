/*
 * Converts through HslColor, making inputs opaque or in range first.
 */
#include "engine/generators/palette/palette_harmony.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

double unit(double v) {
    // NaN needs its own test because clamp would return it unchanged.
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

}  // namespace

HslColor argbToHsl(uint32_t color) {
    return HslColor::fromArgb(color | 0xFF000000u);
}

uint32_t hslToArgb(double hue, double saturation, double lightness) {
    double h = std::isfinite(hue) ? std::fmod(hue, 360.0) : 0.0;
    if (h < 0) h += 360.0;
    // A tiny negative hue plus 360 can round to exactly 360.
    if (h >= 360.0) h = 0.0;
    return HslColor{1.0, h, unit(saturation), unit(lightness)}.toArgb();
}

}  // namespace vd
