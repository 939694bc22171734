// Legible ink on a ground: the accessibility guidelines' contrast of a possibly translucent ink
// composited over its ground, the choice of dark or white ink, and stepping an ink's lightness
// until it reads.
#pragma once

#include "engine/color/rgba_f.h"

#include <cstdint>

namespace vd {

inline constexpr uint32_t kDarkInk = 0xFF1A1A22u;

// The relative luminance of the red, green and blue; alpha is ignored.
double inkLuminance(const RgbaF& color);

// From 1 to 21. A translucent foreground is first laid over the background; the background's
// alpha is not considered.
double inkContrastRatio(const RgbaF& foreground, const RgbaF& background);
double inkContrastRatio(uint32_t foreground, uint32_t background);

// The dark ink when it sets off at least as well as white (ties go to the dark ink), else white.
uint32_t onColorFor(uint32_t background);

// The ink unchanged when it reaches `minimum`; otherwise its lightness stepped by 0.05 towards
// onColorFor's side, up to 20 steps, returning the first step that reaches the minimum or the
// best one seen.
uint32_t ensureLegibleInk(uint32_t ink, uint32_t background, double minimum);

}  // namespace vd
