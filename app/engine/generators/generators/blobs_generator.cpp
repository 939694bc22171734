/*
 * Paints soft round blobs over a solid background. Seeded random numbers place and size the blobs,
 * and the palette colours them in turn. They are blended in order straight into the buffer, so
 * later blobs cover earlier ones and the loop over them cannot be reordered without changing the
 * picture.
 */
#include "engine/generators/generators/blobs_generator.h"

#include "engine/generators/generator/color_math.h"
#include "engine/generators/generator/pixel_loops.h"
#include "engine/generators/noise/seeded_random.h"

#include <algorithm>
#include <cmath>

namespace vd {

using namespace param_fields;

const ParamsSchemaPtr& BlobsGenerator::schema() const {
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "blobs", {colors("colors", {0xFFFF6CAB, 0xFF7366FF, 0xFFA8FF78, 0xFF00C9FF}), color("bgColor", 0xFF11121A),
                  integer("count", 5), number("size", 0.45), number("softness", 0.85)});
    return instance;
}

QByteArray BlobsGenerator::generate(const GenContext& context) const {
    const ParamReader p(context.params);
    const std::vector<uint32_t> palette = p.colors("colors");
    const uint32_t background = p.color("bgColor");
    const int w = context.width, h = context.height;
    QByteArray buffer = newPixelBuffer(w, h);
    if (buffer.isEmpty()) return buffer;
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    // The opaque background makes straight and premultiplied colours the same, so the blend below
    // can leave the alpha byte alone.
    for (uint8_t* px = bytes; px != bytes + buffer.size(); px += 4)
        gen::writePremultipliedArgb(px, argbOpaque(background));
    // Leaves a plain background, and keeps the palette modulo below from dividing by zero.
    if (palette.empty()) return buffer;
    const double side = std::max(w, h);
    const double size = gen::clampUnit(p.number("size"), 0.05, 1.0);
    const double softness = gen::clampUnit(p.number("softness"));
    // Clamped as 64-bit before narrowing, so a huge stored count becomes 12 instead of wrapping.
    const auto count = static_cast<int>(std::clamp<int64_t>(p.integer("count"), 2, 12));
    // Seeds 0 and 1 therefore give the same picture.
    SeededRandom random(context.seed == 0 ? 1 : context.seed);
    for (int i = 0; i < count; ++i) {
        // Four draws per blob, in a fixed order: raising the count adds blobs without moving the
        // earlier ones.
        const double ra = random.nextDouble(), rb = random.nextDouble();
        const double rc = random.nextDouble(), rd = random.nextDouble();
        const uint32_t c = palette[size_t(i) % palette.size()];
        const double cx = ra * w, cy = rb * h;
        // With size 0.45, a longer side of 1000 and rc = 0.5 the factor is 1, so the radius is 450
        // pixels. At softness 0.85 and rd = 0.5 the solid core below is 67.5.
        const double outer = (rc * 0.6 + 0.7) * size * side;
        const double inner = (1 - softness) * size * side * (rd * 0.6 + 0.7);
        // The radii use separate draws, so at low softness inner can reach or pass outer. The
        // pixels within outer then all take full strength, and the 1 merely keeps the divisor
        // positive.
        const double band = outer - inner <= 0 ? 1.0 : outer - inner;
        const gen::Span xs = gen::spanOf(cx - outer, cx + outer, w);
        const gen::Span ys = gen::spanOf(cy - outer, cy + outer, h);
        for (int y = ys.begin; y < ys.end; ++y) {
            for (int x = xs.begin; x < xs.end; ++x) {
                const double r = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
                if (r >= outer) continue;
                double k = 1;
                if (r > inner) {
                    // u falls from 1 at the core to 0 at the rim, and the smoothstep flattens both
                    // ends: u = 0.25 gives k = 0.15625.
                    const double u = (outer - r) / band;
                    k = u * u * (3 - 2 * u);
                }
                if (!(k > 0)) continue;
                uint8_t* px = bytes + (size_t(y) * w + x) * 4;
                px[0] = gen::roundByte(px[0] * (1 - k) + argbRed(c) * k);
                px[1] = gen::roundByte(px[1] * (1 - k) + argbGreen(c) * k);
                px[2] = gen::roundByte(px[2] * (1 - k) + argbBlue(c) * k);
            }
        }
    }
    return buffer;
}

}  // namespace vd
