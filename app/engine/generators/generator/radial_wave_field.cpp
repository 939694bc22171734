/*
 * Converts relative wave parameters into pixels and splits the ink into channels.
 */
#include "engine/generators/generator/radial_wave_field.h"

#include "engine/generators/generator/color_math.h"

#include <algorithm>

namespace vd {

RadialWaveField RadialWaveField::read(const ParamReader& params, int width, int height, double period) {
    const uint32_t ink = params.color("colorA");
    const double side = std::max(width, height);
    // The values follow the struct's field order. For an 800 x 600 picture, a reach of 0.5 gives
    // 400 pixels, and a waviness of 1 with a period of 40 gives an amplitude of 20. Reach is at
    // least one pixel.
    return RadialWaveField{params.number("originX") * width,
                           params.number("originY") * height,
                           std::max(gen::clampUnit(params.number("reach"), 0.05, 2.0) * side, 1.0),
                           gen::clampUnit(params.number("waviness")) * period * 0.5,
                           static_cast<double>(params.integer("waveCount")),
                           argbAlpha(ink) / 255.0,
                           argbRed(ink),
                           argbGreen(ink),
                           argbBlue(ink)};
}

}  // namespace vd
