/*
 * Converts colours between packed ARGB bytes, double channels and HSL. fromArgb and toArgb are the
 * 8-bit ends; toHsl and fromHsl work in doubles between them, with hueChannel giving each channel
 * on the way back.
 */
#include "engine/color/rgba_f.h"

#include "core/graphics/hue_math.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

uint8_t channelByte(double value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); }

// Ramps between p and q at hue fraction t, wrapped by one turn at most. For pure green p is 0 and
// q is 1, and t of 2/3, 1/3 and 0 gives 0, 1 and 0.
double hueChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

}  // namespace

RgbaF RgbaF::fromArgb(uint32_t argb) {
    return RgbaF{((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                 ((argb >> 24) & 0xFF) / 255.0};
}

uint32_t RgbaF::toArgb() const {
    // Each byte is widened first: a promoted int shifted by 24 could reach its sign bit.
    return (uint32_t{channelByte(a)} << 24) | (uint32_t{channelByte(r)} << 16) | (uint32_t{channelByte(g)} << 8) |
           channelByte(b);
}

HslColor RgbaF::toHsl() const {
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    const double lightness = (max + min) / 2.0;
    // 0 for black and white, whose saturation is then taken as 0. For (1, 0.5, 0.5) it is 0.5, so
    // saturation is 0.5 / 0.5 = 1.
    const double denominator = 1.0 - std::abs(2.0 * lightness - 1.0);
    const double saturation = denominator <= 0 ? 0.0 : std::clamp(delta / denominator, 0.0, 1.0);
    return HslColor{a, hue_math::hueOf(r, g, b, max, delta), saturation, lightness};
}

RgbaF RgbaF::fromHsl(const HslColor& hsl) {
    const double l = hsl.lightness;
    const double s = hsl.saturation;
    if (s <= 0) return RgbaF{l, l, l, hsl.alpha};
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    const double h = std::fmod(hsl.hue, 360.0) / 360.0;
    return RgbaF{hueChannel(p, q, h + 1.0 / 3), hueChannel(p, q, h), hueChannel(p, q, h - 1.0 / 3), hsl.alpha};
}

// t is not clamped: values outside [0, 1] extrapolate.
RgbaF RgbaF::lerp(const RgbaF& to, double t) const {
    return RgbaF{r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
}

}  // namespace vd
