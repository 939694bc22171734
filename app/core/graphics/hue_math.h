// Shared steps of the HSV and HSL models: the hue of an RGB triple and the RGB of a hue.
#pragma once

#include <cstdint>

namespace vd::hue_math {

// Hue in degrees [0, 360) of components in 0..1; 0 for greys (no chroma).
double hueOf(double red, double green, double blue, double max, double delta);

// The colour of a hue sector: chroma, the secondary component and the offset added to all
// three, each rounded from the computed value x 255 to an 8-bit channel.
uint32_t argbFromHue(double alpha, double hue, double chroma, double secondary, double match);

// The secondary component of a hue for a chroma.
double secondaryOf(double hue, double chroma);

}  // namespace vd::hue_math
