// Hue, saturation and lightness of ARGB colours as the generators vary them.
#pragma once

#include "core/graphics/hsl_color.h"

#include <cstdint>

namespace vd {

// Alpha is ignored: the triple is the colour's hue in [0, 360), saturation and lightness.
HslColor argbToHsl(uint32_t color);
// An opaque colour; the hue wraps into [0, 360), saturation and lightness clamp to [0, 1].
uint32_t hslToArgb(double hue, double saturation, double lightness);

}  // namespace vd
