/*
 * Blends bgColor into fgColor by the weighted average of several octaves of seeded value noise.
 * The parameters are read by the names declared in schema, then each octave's column positions are
 * tabulated and the rows are filled through forEachRow. The row callback only reads the shared
 * table and noise and writes nothing but its own row, so rows do not depend on one another. The
 * buffer starts uncleared, so the loop has to write each pixel.
 */
#include "engine/generators/generators/clouds_generator.h"

#include "engine/generators/generator/color_math.h"
#include "engine/generators/generator/pixel_loops.h"
#include "engine/generators/noise/value_noise.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vd {

using namespace param_fields;

const ParamsSchemaPtr& CloudsGenerator::schema() const {
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "clouds", {number("scale", 0.3), integer("octaves", 5), number("roughness", 0.5), color("fgColor", 0xFF2B3A55),
                   color("bgColor", 0xFFFFFFFF), flag("difference", false)});
    return instance;
}

QByteArray CloudsGenerator::generate(const GenContext& context) const {
    const ParamReader p(context.params);
    // scale is a divisor below, so zero and negative values become 0.001.
    const double scale = p.number("scale") <= 0 ? 0.001 : p.number("scale");
    // The upper limit of 8 is also the size of the rows array in the callback; raise both together
    // or the octave loop writes past its end.
    const int octaves = static_cast<int>(std::clamp<int64_t>(p.integer("octaves"), 1, 8));
    const double roughness = p.number("roughness");
    const uint32_t fg = p.color("fgColor"), bg = p.color("bgColor");
    const bool difference = p.flag("difference");
    const int w = context.width, h = context.height;
    QByteArray buffer = newUnclearedPixelBuffer(w, h);
    if (buffer.isEmpty()) return buffer;
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    const ValueNoise noise(context.seed);
    // Dividing both axes by the longer side keeps noise cells square: at 200 by 100, x runs up to
    // 1 and y only up to 0.5.
    const double side = std::max(w, h);
    // Each octave's place on the columns is the same on every row: worked once, in blocks of the
    // row's width, with the arithmetic a single sample takes.
    std::vector<ValueNoise::Axis> columns(size_t(w) * octaves);
    for (int x = 0; x < w; ++x) {
        double f = 1;
        for (int o = 0; o < octaves; ++o, f *= 2) columns[size_t(o) * w + x] = ValueNoise::axis(x / side / scale * f);
    }
    gen::forEachRow(h, int64_t(w) * octaves * 6, [&](int y) {
        ValueNoise::Axis rows[8];
        double f = 1;
        for (int o = 0; o < octaves; ++o, f *= 2) rows[o] = ValueNoise::axis(y / side / scale * f);
        uint8_t* px = bytes + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x, px += 4) {
            double a = 1, total = 0, norm = 0;
            for (int o = 0; o < octaves; ++o) {
                total += noise.noise2(columns[size_t(o) * w + x], rows[o]) * a;
                norm += a;
                a *= roughness;
            }
            // A negative roughness can cancel the weights: -1 with two octaves gives 1 - 1 = 0.
            double t = norm == 0 ? 0.0 : total / norm;
            // Folding about the middle sends 0.5 to 0 and both 0 and 1 to 1; 0.25 becomes 0.5.
            if (difference) t = std::abs((t - 0.5) * 2);
            gen::writeLerpArgb(px, bg, fg, t);
        }
    });
    return buffer;
}

}  // namespace vd
