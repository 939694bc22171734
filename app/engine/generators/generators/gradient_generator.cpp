/*
 * Works out a blend position t for each pixel centre and mixes colorA towards colorB by it.
 * Coordinates are fractions of each side measured from the first point, so radial rings become
 * ellipses on a raster that isn't square. Rows share only values fixed before the loop.
 */
#include "engine/generators/generators/gradient_generator.h"

#include "engine/generators/generator/color_math.h"
#include "engine/generators/generator/pixel_loops.h"

#include <cmath>
#include <numbers>

namespace vd {

using namespace param_fields;

const ParamsSchemaPtr& GradientGenerator::schema() const {
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "gradient", {enumIndex("type", {"linear", "radial", "angular"}), color("colorA", 0xFF000000),
                     color("colorB", 0xFFFFFFFF), number("x0", 0.1), number("y0", 0.5), number("x1", 0.9),
                     number("y1", 0.5)});
    return instance;
}

QByteArray GradientGenerator::generate(const GenContext& context) const {
    const ParamReader p(context.params);
    // The index follows the order of the names in schema: 0 is linear, 1 radial and the rest
    // angular.
    const size_t type = p.enumIndex("type");
    const uint32_t colorA = p.color("colorA");
    const uint32_t colorB = p.color("colorB");
    const double x0 = p.number("x0"), y0 = p.number("y0");
    const double dx = p.number("x1") - x0, dy = p.number("y1") - y0;
    const int w = context.width, h = context.height;
    QByteArray buffer = newUnclearedPixelBuffer(w, h);
    if (buffer.isEmpty()) return buffer;
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    const double lengthSquared = dx * dx + dy * dy;
    // When the two points coincide there is no length to divide by: linear then uses 0, which is
    // colorA, and radial uses 1, which is colorB.
    const double length = std::sqrt(lengthSquared);
    gen::forEachRow(h, w * 4, [&](int y) {
        const double v = (y + 0.5) / h - y0;
        uint8_t* px = bytes + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x, px += 4) {
            const double u = (x + 0.5) / w - x0;
            double t;
            // Linear projects the pixel onto the line between the points: with the defaults dx is
            // 0.8, so u = 0.4 gives 0.32 / 0.64 = 0.5. Angular ignores the second point and maps
            // -pi to pi onto 0 to 1, with its seam pointing left.
            if (type == 0)
                t = lengthSquared == 0 ? 0.0 : (u * dx + v * dy) / lengthSquared;
            else if (type == 1)
                t = length == 0 ? 1.0 : std::sqrt(u * u + v * v) / length;
            else
                t = std::atan2(v, u) / (2 * std::numbers::pi) + 0.5;
            gen::writeLerpArgb(px, colorA, colorB, t);
        }
    });
    return buffer;
}

}  // namespace vd
