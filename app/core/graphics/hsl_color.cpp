#include "core/graphics/hsl_color.h"

#include "core/graphics/hue_math.h"
#include "framework/values/argb.h"

#include <algorithm>
#include <cmath>

namespace vd {

HslColor HslColor::fromArgb(uint32_t color) {
    const double r = argbRed(color) / 255.0;
    const double g = argbGreen(color) / 255.0;
    const double b = argbBlue(color) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    const double lightness = (max + min) / 2.0;
    const double saturation =
        lightness == 1.0 ? 0.0 : std::clamp(delta / (1.0 - std::abs(2.0 * lightness - 1.0)), 0.0, 1.0);
    return HslColor{argbAlpha(color) / 255.0, hue_math::hueOf(r, g, b, max, delta),
                    std::isnan(saturation) ? 0.0 : saturation, lightness};
}

uint32_t HslColor::toArgb() const {
    const double chroma = (1.0 - std::abs(2.0 * lightness - 1.0)) * saturation;
    return hue_math::argbFromHue(alpha, hue, chroma, hue_math::secondaryOf(hue, chroma), lightness - chroma / 2.0);
}

HslColor HslColor::copyWith(std::optional<double> newAlpha, std::optional<double> newHue,
                            std::optional<double> newSaturation, std::optional<double> newLightness) const {
    return HslColor{newAlpha.value_or(alpha), newHue.value_or(hue), newSaturation.value_or(saturation),
                    newLightness.value_or(lightness)};
}

}  // namespace vd
