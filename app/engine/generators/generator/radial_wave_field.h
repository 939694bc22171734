// The frame the dot field and the ripples draw in: colour A as the ink, an origin in the picture,
// the reach over which the pattern fades, and a wave of `waves` lobes round the origin up to half
// the pattern's period deep.
#pragma once

#include "engine/generators/generator/generator.h"

namespace vd {

struct RadialWaveField {
    double originX = 0;
    double originY = 0;
    double reach = 1;      // pixels
    double amplitude = 0;  // pixels
    double waves = 0;
    double alpha = 0;  // of the ink, 0..1
    int red = 0;
    int green = 0;
    int blue = 0;

    // From the "colorA", "originX", "originY", "reach", "waviness" and "waveCount" parameters of
    // a width × height picture whose pattern repeats every `period` pixels.
    static RadialWaveField read(const ParamReader& params, int width, int height, double period);
};

}  // namespace vd
