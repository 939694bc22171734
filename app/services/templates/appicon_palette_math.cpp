/*
 * Adjusts colours by going to HSL and back, spaces gradient stops and reworks whole fills stop by
 * stop. The lightness and saturation steps share withHsl and clamp to 0..1, so callers may pass
 * values that overshoot. Fill steps return a new fill and leave their input alone. A fill that is
 * not solid is taken to be a gradient.
 */
#include "services/templates/appicon_palette_math.h"

#include "engine/generators/noise/seeded_random.h"

#include <algorithm>
#include <cmath>

namespace vd::palette_math {
namespace {

RgbaF withHsl(const RgbaF& color, auto&& change) {
    HslColor hsl = color.toHsl();
    change(hsl);
    return RgbaF::fromHsl(hsl);
}

// The clamp in withL means 0.95 moved by 0.1 ends at 1.0, so a later move back by the same delta
// need not restore the colour.
uint32_t shifted(uint32_t argb, double delta) {
    const RgbaF color = RgbaF::fromArgb(argb);
    return withL(color, lightnessOf(color) + delta).toArgb();
}

}  // namespace

double range(SeededRandom& random, double lo, double hi) { return lo + random.nextDouble() * (hi - lo); }

RgbaF withL(const RgbaF& color, double lightness) {
    return withHsl(color, [&](HslColor& hsl) { hsl.lightness = std::clamp(lightness, 0.0, 1.0); });
}

RgbaF withS(const RgbaF& color, double saturation) {
    return withHsl(color, [&](HslColor& hsl) { hsl.saturation = std::clamp(saturation, 0.0, 1.0); });
}

RgbaF scaleS(const RgbaF& color, double factor) {
    return withHsl(color, [&](HslColor& hsl) { hsl.saturation = std::clamp(hsl.saturation * factor, 0.0, 1.0); });
}

double lightnessOf(const RgbaF& color) { return color.toHsl().lightness; }

RgbaF pastelOf(const RgbaF& color, double lightness) { return withL(scaleS(color, 0.4), lightness); }

RgbaF hueJitter(const RgbaF& color, SeededRandom& random, double degrees) {
    // Maps a draw from 0..1 onto -degrees..+degrees: 0.25 with 12 degrees gives -6.
    const double move = (2 * random.nextDouble() - 1) * degrees;
    // fmod keeps the sign of its input, so one call would leave -7 as it is. Adding 360 makes it
    // 353, and the second fmod brings 365 + 360 back to 5.
    return withHsl(color, [&](HslColor& hsl) { hsl.hue = std::fmod(std::fmod(hsl.hue + move, 360.0) + 360.0, 360.0); });
}

std::vector<GradientStop> evenStops(const std::vector<RgbaF>& colors) {
    std::vector<GradientStop> stops;
    const size_t n = colors.size();
    for (size_t i = 0; i < n; ++i) {
        // Three colours land at 0, 0.5 and 1. A single colour sits at 0, which avoids dividing
        // zero by zero.
        stops.push_back(GradientStop{colors[i].toArgb(), n > 1 ? double(i) / double(n - 1) : 0.0});
    }
    return stops;
}

GradientFill linearFill(const std::vector<RgbaF>& colors, double angle) {
    return GradientFill{GradientType::linear, evenStops(colors), angle, QPointF(0.5, 0.5), 0.5};
}

GradientFill radialFill(const std::vector<RgbaF>& colors, QPointF center, double radius) {
    return GradientFill{GradientType::radial, evenStops(colors), std::numbers::pi / 2, center, radius};
}

FillStyle shiftFillLightness(const FillStyle& fill, double delta) {
    if (const SolidFill* solid = fill.solid()) return SolidFill{shifted(solid->color, delta)};
    GradientFill gradient = *fill.gradient();
    for (GradientStop& stop : gradient.stops) stop.color = shifted(stop.color, delta);
    return gradient;
}

FillStyle contractFillSpread(const FillStyle& fill) {
    const GradientFill* source = fill.gradient();
    // Solids have no spread, and an empty stop list would make the mean a division by zero.
    if (!source || source->stops.empty()) return fill;
    RgbaF mean{0, 0, 0, 1};
    for (const GradientStop& stop : source->stops) {
        const RgbaF c = RgbaF::fromArgb(stop.color);
        mean.r += c.r;
        mean.g += c.g;
        mean.b += c.b;
    }
    const double n = double(source->stops.size());
    mean = RgbaF{mean.r / n, mean.g / n, mean.b / n, 1};
    GradientFill gradient = *source;
    for (GradientStop& stop : gradient.stops) {
        const RgbaF c = RgbaF::fromArgb(stop.color);
        // The mean takes on the stop's own alpha, so only the colour moves. Channels of 1.0 and
        // 0.0 have mean 0.5 and become 0.875 and 0.125.
        stop.color = c.lerp(mean.withAlpha(c.a), 0.25).toArgb();
    }
    return gradient;
}

uint32_t fillColorAt(const FillStyle& fill, QPointF uv) {
    if (const SolidFill* solid = fill.solid()) return solid->color;
    return fill.gradient()->sampleAt(uv);
}

uint32_t fillFirstColor(const FillStyle& fill) {
    if (const SolidFill* solid = fill.solid()) return solid->color;
    const GradientFill* gradient = fill.gradient();
    // A gradient without stops yields 0, which is fully transparent black.
    return gradient->stops.empty() ? 0u : gradient->stops.front().color;
}

}  // namespace vd::palette_math
