#include "core/graphics/hue_math.h"

#include "framework/values/argb.h"

#include <algorithm>
#include <cmath>

namespace vd::hue_math {
namespace {

// Modulo with a non-negative result, as the hue wheel needs for negative differences.
double positiveMod(double value, double divisor) {
    const double r = std::fmod(value, divisor);
    return r < 0.0 ? r + divisor : r;
}

int toChannel(double unit) {
    return static_cast<int>(std::lround(std::clamp(unit, 0.0, 1.0) * 255.0));
}

}  // namespace

double hueOf(double red, double green, double blue, double max, double delta) {
    if (max == 0.0 || delta == 0.0) return 0.0;
    double hue;
    if (max == red)
        hue = 60.0 * positiveMod((green - blue) / delta, 6.0);
    else if (max == green)
        hue = 60.0 * ((blue - red) / delta + 2.0);
    else
        hue = 60.0 * ((red - green) / delta + 4.0);
    return std::isnan(hue) ? 0.0 : hue;
}

double secondaryOf(double hue, double chroma) {
    return chroma * (1.0 - std::abs(positiveMod(hue / 60.0, 2.0) - 1.0));
}

uint32_t argbFromHue(double alpha, double hue, double chroma, double secondary, double match) {
    double red = 0.0, green = 0.0, blue = 0.0;
    if (hue < 60.0) {
        red = chroma, green = secondary;
    } else if (hue < 120.0) {
        red = secondary, green = chroma;
    } else if (hue < 180.0) {
        green = chroma, blue = secondary;
    } else if (hue < 240.0) {
        green = secondary, blue = chroma;
    } else if (hue < 300.0) {
        red = secondary, blue = chroma;
    } else {
        red = chroma, blue = secondary;
    }
    return argbFromChannels(toChannel(alpha), toChannel(red + match), toChannel(green + match),
                            toChannel(blue + match));
}

}  // namespace vd::hue_math
