/*
 * Mixes two colours by value noise that is sampled much more densely across the width than down
 * the height, which draws its cells out into streaks. Both axes are fractions of their own side,
 * so the number of streaks does not change with the raster's size. Every pixel is written, as the
 * uncleared buffer requires.
 */
#include "engine/generators/generators/fibers_generator.h"

#include "engine/generators/generator/color_math.h"
#include "engine/generators/generator/pixel_loops.h"
#include "engine/generators/noise/value_noise.h"

namespace vd {

using namespace param_fields;

const ParamsSchemaPtr& FibersGenerator::schema() const {
    static const ParamsSchemaPtr instance =
        ParamsSchema::make("fibers", {number("variance", 0.5), number("strength", 0.5), color("fgColor", 0xFF20242C),
                                      color("bgColor", 0xFFE8E8EC)});
    return instance;
}

QByteArray FibersGenerator::generate(const GenContext& context) const {
    const ParamReader p(context.params);
    const double variance = p.number("variance");
    const double across = 260 * variance + 60;
    // More strength means fewer noise units down the height and so longer streaks: 0.5 gives 5
    // units, 1 gives 2.
    const double down = 8 - 6 * p.number("strength");
    const double contrast = 2.5 * variance + 1;
    const uint32_t fg = p.color("fgColor"), bg = p.color("bgColor");
    const int w = context.width, h = context.height;
    QByteArray buffer = newUnclearedPixelBuffer(w, h);
    if (buffer.isEmpty()) return buffer;
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    const ValueNoise noise(context.seed);
    gen::forEachRow(h, int64_t(w) * 12, [&](int y) {
        uint8_t* px = bytes + size_t(y) * w * 4;
        const double v = double(y) / h * down;
        for (int x = 0; x < w; ++x, px += 4) {
            const double u = double(x) / w * across;
            // The octave weights 1 and 0.5 add up to 1.5; dividing by that restores the range of a
            // single sample.
            const double t = (noise.noise2(u, v) + 0.5 * noise.noise2(2 * u, 2 * v)) / 1.5;
            // Contrast stretches t about 0.5 and can leave 0 to 1: at variance 0.5 the factor is
            // 2.25, so 0.9 becomes 1.4.
            gen::writeLerpArgb(px, bg, fg, (t - 0.5) * contrast + 0.5);
        }
    });
    return buffer;
}

}  // namespace vd
