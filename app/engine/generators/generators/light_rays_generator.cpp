/*
 * Turns each pixel's angle around the source into a sine wave, sharpens its crests into rays and
 * dims them with distance. The seed acts twice: through one phase shared by all pixels and through
 * noise that bends the wave locally. Angle and distance use fractions of each side, so the fan
 * stretches with the raster.
 */
#include "engine/generators/generators/light_rays_generator.h"

#include "engine/generators/generator/color_math.h"
#include "engine/generators/generator/pixel_loops.h"
#include "engine/generators/noise/value_noise.h"

#include <cmath>
#include <numbers>

namespace vd {

using namespace param_fields;

const ParamsSchemaPtr& LightRaysGenerator::schema() const {
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "lightRays", {number("sourceX", 0.5), number("sourceY", 0.2), number("density", 18.0), number("length", 0.9),
                      number("intensity", 0.7), color("color", 0xFFFFF4D6)});
    return instance;
}

QByteArray LightRaysGenerator::generate(const GenContext& context) const {
    const ParamReader p(context.params);
    // length divides the distance below, so zero and negative values are replaced.
    const double length = p.number("length") <= 0 ? 0.001 : p.number("length");
    const double sx = p.number("sourceX"), sy = p.number("sourceY");
    const double density = p.number("density");
    const double intensity = p.number("intensity");
    const uint32_t light = p.color("color");
    const int w = context.width, h = context.height;
    QByteArray buffer = newPixelBuffer(w, h);
    if (buffer.isEmpty()) return buffer;
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    const ValueNoise noise(context.seed);
    // Adding 97 and taking the remainder again brings a negative remainder into 0 to 96: -5
    // becomes 92, while 5 stays 5.
    const int64_t phaseCell = ((context.seed % 97) + 97) % 97;
    const double phase = noise.noise2(double(phaseCell) + 0.5, 0.5) * 2 * std::numbers::pi;
    gen::forEachRow(h, w * 30, [&](int y) {
        uint8_t* px = bytes + size_t(y) * w * 4;
        const double dy = (y + 0.5) / h - sy;
        for (int x = 0; x < w; ++x, px += 4) {
            const double dx = (x + 0.5) / w - sx;
            const double theta = std::atan2(dy, dx);
            const double r = std::sqrt(dx * dx + dy * dy);
            const double s = std::sin(theta * density + phase + noise.noise2(2 * theta + phase, 3 * r) * 0.6);
            // The sine is moved to 0 to 1 and raised to the sixth power, so only its crests stay
            // bright: 1 stays 1, but 0 gives 1/64.
            const double ray = std::pow(0.5 * s + 0.5, 6);
            // Light reaches zero at distance length; fall is squared below, so halfway there a
            // quarter is left.
            const double fall = gen::clampUnit(1 - r / length);
            gen::writeLight(px, argbRed(light), argbGreen(light), argbBlue(light),
                            gen::roundByte(ray * fall * fall * intensity * 255));
        }
    });
    return buffer;
}

}  // namespace vd
