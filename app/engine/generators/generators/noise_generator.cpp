/*
 * Writes opaque random pixels, with one value shared by the three channels or one drawn for each.
 * Every row creates its own generator and skips to the place where that row's draws begin, so the
 * image is the same in whatever order the rows run.
 */
#include "engine/generators/generators/noise_generator.h"

#include "engine/generators/generator/color_math.h"
#include "engine/generators/generator/pixel_loops.h"
#include "engine/generators/noise/seeded_random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {

using namespace param_fields;

const ParamsSchemaPtr& NoiseGenerator::schema() const {
    static const ParamsSchemaPtr instance =
        ParamsSchema::make("noise", {number("amount", 0.5), flag("monochrome", true), flag("gaussian", false)});
    return instance;
}

QByteArray NoiseGenerator::generate(const GenContext& context) const {
    const ParamReader p(context.params);
    const double amount = p.number("amount") * 255;
    const bool monochrome = p.flag("monochrome");
    const bool gaussian = p.flag("gaussian");
    const int w = context.width, h = context.height;
    QByteArray buffer = newUnclearedPixelBuffer(w, h);
    if (buffer.isEmpty()) return buffer;
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    // The draws go in buffer order; each row starts at its own place in that one sequence.
    const uint64_t drawsPerPixel = (monochrome ? 1 : 3) * (gaussian ? 2 : 1);
    gen::forEachRow(h, int64_t(w) * 8 * int64_t(drawsPerPixel), [&](int y) {
        // Seed 0 is replaced by 1, so both give the same picture.
        SeededRandom random(context.seed == 0 ? 1 : context.seed);
        // The skip must match the draws that sample makes. Colour Gaussian noise takes 3 * 2 = 6
        // per pixel, so at width 100 row 2 skips 1200; changing sample without drawsPerPixel would
        // make rows overlap or leave gaps.
        random.discard(uint64_t(y) * uint64_t(w) * drawsPerPixel);
        const auto sample = [&] {
            double z;
            if (gaussian) {
                // The lower limit keeps log away from zero. The two uniform draws form a normal
                // value by the Box-Muller method, and dividing by 3 puts three standard deviations
                // at 1.
                const double u1 = std::clamp(random.nextDouble(), 1e-9, 1.0);
                const double u2 = random.nextDouble();
                z = std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2) / 3;
            } else {
                z = 2 * random.nextDouble() - 1;
            }
            // z is centred on zero, so the product takes either sign: at amount 0.5, z = 0.4 gives
            // 51 and -0.4 gives -51.
            return gen::roundByte(amount * z);
        };
        uint8_t* px = bytes + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x, px += 4) {
            if (monochrome) {
                px[0] = px[1] = px[2] = sample();
            } else {
                px[0] = sample();
                px[1] = sample();
                px[2] = sample();
            }
            px[3] = 255;
        }
    });
    return buffer;
}

}  // namespace vd
