#include "core/graphics/argb_color.h"

#include <algorithm>
#include <cmath>

namespace vd {

uint32_t argbOver(uint32_t foreground, uint32_t background) {
    const double fa = argbAlpha(foreground) / 255.0;
    const double ba = argbAlpha(background) / 255.0;
    const double outA = fa + ba * (1.0 - fa);
    if (outA <= 0.0)
        return 0;
    const auto channel = [&](int f, int b) {
        const double v = (f * fa + b * ba * (1.0 - fa)) / outA;
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0)));
    };
    return argbFromChannels(static_cast<int>(std::lround(outA * 255.0)),
                            channel(argbRed(foreground), argbRed(background)),
                            channel(argbGreen(foreground), argbGreen(background)),
                            channel(argbBlue(foreground), argbBlue(background)));
}

}  // namespace vd
