// A colour as four doubles in [0, 1], not premultiplied, so that chains of HSL steps round only
// once, when the result becomes a 32-bit ARGB value.
#pragma once

#include "core/graphics/hsl_color.h"

#include <cstdint>

namespace vd {

struct RgbaF {
    double r = 0, g = 0, b = 0, a = 1;

    static RgbaF fromArgb(uint32_t argb);
    uint32_t toArgb() const;
    HslColor toHsl() const;
    static RgbaF fromHsl(const HslColor& hsl);

    RgbaF withAlpha(double alpha) const { return RgbaF{r, g, b, alpha}; }
    // Component by component, alpha included.
    RgbaF lerp(const RgbaF& to, double t) const;

    bool operator==(const RgbaF&) const = default;
};

}  // namespace vd
