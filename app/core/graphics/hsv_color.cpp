#include "core/graphics/hsv_color.h"

#include "core/graphics/hue_math.h"
#include "framework/values/argb.h"

#include <algorithm>

namespace vd {

HsvColor HsvColor::fromArgb(uint32_t color) {
    const double r = argbRed(color) / 255.0;
    const double g = argbGreen(color) / 255.0;
    const double b = argbBlue(color) / 255.0;
    const double max = std::max({r, g, b});
    const double delta = max - std::min({r, g, b});
    return HsvColor{argbAlpha(color) / 255.0, hue_math::hueOf(r, g, b, max, delta), max == 0.0 ? 0.0 : delta / max,
                    max};
}

uint32_t HsvColor::toArgb() const {
    const double chroma = saturation * value;
    return hue_math::argbFromHue(alpha, hue, chroma, hue_math::secondaryOf(hue, chroma), value - chroma);
}

HsvColor HsvColor::copyWith(std::optional<double> newAlpha, std::optional<double> newHue,
                            std::optional<double> newSaturation, std::optional<double> newValue) const {
    return HsvColor{newAlpha.value_or(alpha), newHue.value_or(hue), newSaturation.value_or(saturation),
                    newValue.value_or(value)};
}

}  // namespace vd
