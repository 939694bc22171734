/*
 * Draws rings by measuring, for each pixel, how far it lies from the nearest multiple of the
 * spacing. RadialWaveField supplies the origin, waves, reach and colour, and the rows only read
 * it. Each pixel gets the background first, then at most one blend of the ring colour.
 */
#include "engine/generators/generators/ripples_generator.h"

#include "engine/generators/generator/color_math.h"
#include "engine/generators/generator/decorative_math.h"
#include "engine/generators/generator/pixel_loops.h"
#include "engine/generators/generator/radial_wave_field.h"

#include <algorithm>
#include <cmath>

namespace vd {

using namespace param_fields;

const ParamsSchemaPtr& RipplesGenerator::schema() const {
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "ripples", {color("colorA", 0xFFFFFFFF), color("colorB", 0x00000000), number("spacing", 0.06),
                    number("thickness", 0.004), number("originX", 1.0), number("originY", 0.0), number("reach", 0.9),
                    number("waviness", 0.0), integer("waveCount", 6)});
    return instance;
}

QByteArray RipplesGenerator::generate(const GenContext& context) const {
    const ParamReader p(context.params);
    const uint32_t colorB = p.color("colorB");
    const int w = context.width, h = context.height;
    QByteArray buffer = newUnclearedPixelBuffer(w, h);
    if (buffer.isEmpty()) return buffer;
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    const double side = std::max(w, h);
    // Rings stay at least 2 pixels apart, and the spacing is never zero as a divisor.
    const double spacing = std::max(gen::clampUnit(p.number("spacing"), 0.005, 0.5) * side, 2.0);
    const double halfWidth = std::max(gen::clampUnit(p.number("thickness"), 0.0005, 0.1) * side, 0.6) / 2;
    const RadialWaveField field = RadialWaveField::read(p, w, h, spacing);
    gen::forEachRow(h, w * 10, [&](int y) {
        uint8_t* px = bytes + size_t(y) * w * 4;
        const double dy = y - field.originY;
        for (int x = 0; x < w; ++x, px += 4) {
            gen::writePremultipliedArgb(px, colorB);
            const double dx = x - field.originX;
            const double d = std::sqrt(dx * dx + dy * dy);
            // The sine of the angle pushes rings in and out; without amplitude the costly atan2 is
            // skipped.
            const double rho =
                field.amplitude != 0 ? d + field.amplitude * std::sin(field.waves * std::atan2(dy, dx)) : d;
            // With spacing 60, rho = 130 is nearest the ring at 120, so q is 10.
            const double q = std::abs(rho / spacing - std::round(rho / spacing)) * spacing;
            // Written as a negation so that a NaN distance also leaves the background.
            if (!(q < halfWidth)) continue;
            const double u = 1 - q / halfWidth;
            // Smoothstep softens the line from full at its centre to zero at halfWidth. The
            // falloff uses d, not rho, so the fade stays circular when rings wave.
            const double opacity = u * u * (3 - 2 * u) * radialFalloff(d, field.reach) * field.alpha;
            gen::over(px, field.red, field.green, field.blue, opacity);
        }
    });
    return buffer;
}

}  // namespace vd
