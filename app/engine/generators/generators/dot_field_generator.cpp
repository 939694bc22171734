/*
 * Fills the raster with colorB, then composites soft-edged dots from a square grid over it.
 * RadialWaveField, read from the same parameters and the grid step, supplies the origin, reach,
 * wave and dot colour; each dot fades with its distance from the origin and may be pushed along
 * its radius. Dots blend over what is already there, so the fill has to come first.
 */
#include "engine/generators/generators/dot_field_generator.h"

#include "engine/generators/generator/color_math.h"
#include "engine/generators/generator/decorative_math.h"
#include "engine/generators/generator/pixel_loops.h"
#include "engine/generators/generator/radial_wave_field.h"

#include <algorithm>
#include <cmath>

namespace vd {

using namespace param_fields;

const ParamsSchemaPtr& DotFieldGenerator::schema() const {
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "dotField", {color("colorA", 0xFFFFFFFF), color("colorB", 0x00000000), number("spacing", 0.03),
                     number("dotSize", 0.32), number("originX", 0.0), number("originY", 0.0), number("reach", 0.8),
                     number("waviness", 0.0), integer("waveCount", 6)});
    return instance;
}

QByteArray DotFieldGenerator::generate(const GenContext& context) const {
    const ParamReader p(context.params);
    const uint32_t colorB = p.color("colorB");
    const int w = context.width, h = context.height;
    QByteArray buffer = newPixelBuffer(w, h);
    if (buffer.isEmpty()) return buffer;
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    for (uint8_t* px = bytes; px != bytes + buffer.size(); px += 4) gen::writePremultipliedArgb(px, colorB);
    const double side = std::max(w, h);
    // The two-pixel minimum keeps the divisor for the grid size above zero and bounds the number
    // of dots on tiny rasters. With a longer side of 1000, spacing 0.03 gives a step of 30.
    const double step = std::max(gen::clampUnit(p.number("spacing"), 0.004, 0.5) * side, 2.0);
    // dotSize is a diameter as a fraction of the step, so 0.32 at step 30 gives a radius of 4.8
    // pixels.
    const double dot = std::max(gen::clampUnit(p.number("dotSize"), 0.02, 1.0) * 0.5 * step, 0.4);
    const RadialWaveField field = RadialWaveField::read(p, w, h, step);
    const int columns = static_cast<int>(std::ceil(w / step)), rows = static_cast<int>(std::ceil(h / step));
    // The inclusive bounds add a row and a column past the far edges, whose dots can still reach
    // into view when large or displaced.
    for (int i = 0; i <= rows; ++i) {
        for (int j = 0; j <= columns; ++j) {
            double x = (j + 0.5) * step, y = (i + 0.5) * step;
            const double dx = x - field.originX, dy = y - field.originY;
            // Fade is taken at the undisplaced grid position, so the wave moves a dot without
            // changing its strength.
            const double fade = radialFalloff(std::sqrt(dx * dx + dy * dy), field.reach);
            if (fade <= 0.01) continue;
            if (field.amplitude != 0) {
                const double theta = std::atan2(dy, dx);
                const double s = std::sin(field.waves * theta);
                x += std::cos(theta) * s * field.amplitude;
                y += std::sin(theta) * s * field.amplitude;
            }
            const double opacity = field.alpha * fade;
            if (opacity <= 0) continue;
            // The extra pixel on each side leaves room for the edge ramp, which extends half a
            // pixel beyond the radius.
            const gen::Span xs = gen::spanOf(x - dot - 1, x + dot + 1, w);
            const gen::Span ys = gen::spanOf(y - dot - 1, y + dot + 1, h);
            for (int py = ys.begin; py < ys.end; ++py) {
                for (int px = xs.begin; px < xs.end; ++px) {
                    // Coverage falls over one pixel centred on the radius: for 4.8 it is 1 at
                    // distance 4.3, 0.5 at 4.8 and 0 at 5.3.
                    const double q = gen::clampUnit(dot - std::sqrt((px - x) * (px - x) + (py - y) * (py - y)) + 0.5);
                    if (q > 0)
                        gen::over(bytes + (size_t(py) * w + px) * 4, field.red, field.green, field.blue, q * opacity);
                }
            }
        }
    }
    return buffer;
}

}  // namespace vd
