#include "engine/generators/generators/clouds_generator.h"

#include "engine/generators/generator/color_math.h"
#include "engine/generators/generator/pixel_loops.h"
#include "engine/generators/noise/value_noise.h"

#include <algorithm>
#include <cmath>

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
    const double scale = p.number("scale") <= 0 ? 0.001 : p.number("scale");
    const int octaves = static_cast<int>(std::clamp<int64_t>(p.integer("octaves"), 1, 8));
    const double roughness = p.number("roughness");
    const uint32_t fg = p.color("fgColor"), bg = p.color("bgColor");
    const bool difference = p.flag("difference");
    const int w = context.width, h = context.height;
    QByteArray buffer = newUnclearedPixelBuffer(w, h);
    if (buffer.isEmpty()) return buffer;
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    const ValueNoise noise(context.seed);
    const double side = std::max(w, h);
    gen::forEachRow(h, int64_t(w) * octaves * 6, [&](int y) {
        uint8_t* px = bytes + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x, px += 4) {
            double f = 1, a = 1, total = 0, norm = 0;
            for (int o = 0; o < octaves; ++o) {
                total += noise.noise2(x / side / scale * f, y / side / scale * f) * a;
                norm += a;
                f *= 2;
                a *= roughness;
            }
            double t = norm == 0 ? 0.0 : total / norm;
            if (difference) t = std::abs((t - 0.5) * 2);
            gen::writeLerpArgb(px, bg, fg, t);
        }
    });
    return buffer;
}

}  // namespace vd
