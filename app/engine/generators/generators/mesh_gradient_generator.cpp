/*
 * Pins each palette colour to a point and gives every pixel the average of the pin colours,
 * weighted by inverse distance. The pins are built once before the row loop, which then only reads
 * them. With two or more colours the result is opaque and the palette's alpha is ignored.
 */
#include "engine/generators/generators/mesh_gradient_generator.h"

#include "engine/generators/generator/color_math.h"
#include "engine/generators/generator/pixel_loops.h"

#include <cmath>
#include <vector>

namespace vd {

using namespace param_fields;

const ParamsSchemaPtr& MeshGradientGenerator::schema() const {
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "meshGradient", {colors("colors", {0xFFFF6CAB, 0xFF7366FF, 0xFFA8FF78, 0xFF00C9FF}),
                         numbers("pointsXY", {0.2, 0.25, 0.8, 0.2, 0.25, 0.8, 0.8, 0.8}), number("softness", 1.6)});
    return instance;
}

QByteArray MeshGradientGenerator::generate(const GenContext& context) const {
    const ParamReader p(context.params);
    const std::vector<uint32_t> palette = p.colors("colors");
    const std::vector<double> points = p.numbers("pointsXY");
    // The exponent applies to the squared distance, so 1.6 means distance to the power 3.2; larger
    // values give each pin a more clearly bounded area.
    const double power = gen::clampUnit(p.number("softness"), 0.4, 5.0);
    const int w = context.width, h = context.height;
    QByteArray buffer = newPixelBuffer(w, h);
    // Stopping at an empty palette also keeps the weight sum below from being zero.
    if (buffer.isEmpty() || palette.empty()) return buffer;
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    const size_t n = palette.size();
    struct Pin {
        double x, y;
        int r, g, b;
    };
    std::vector<Pin> pins;
    for (size_t i = 0; i < n; ++i) {
        // Coordinates missing from pointsXY are filled in one by one: with five colours and eight
        // numbers, the fifth pin goes to x = 4.5 / 5 = 0.9 and y = 0.5. Surplus numbers are
        // ignored.
        const double px = 2 * i < points.size() ? points[2 * i] : (i + 0.5) / n;
        const double py = 2 * i + 1 < points.size() ? points[2 * i + 1] : 0.5;
        pins.push_back({px, py, argbRed(palette[i]), argbGreen(palette[i]), argbBlue(palette[i])});
    }
    gen::forEachRow(h, int64_t(w) * int64_t(n) * 8, [&](int y) {
        const double v = (y + 0.5) / h;
        uint8_t* px = bytes + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x, px += 4) {
            // A lone colour needs no weighting and is written with its own alpha, unlike the blend
            // below.
            if (n == 1) {
                gen::writePremultipliedArgb(px, palette[0]);
                continue;
            }
            const double u = (x + 0.5) / w;
            double sum = 0, r = 0, g = 0, b = 0;
            for (const Pin& pin : pins) {
                // The small constant keeps d above zero, so a pixel lying exactly on a pin gets a
                // huge but finite weight.
                const double d = (u - pin.x) * (u - pin.x) + (v - pin.y) * (v - pin.y) + 0.0001;
                const double weight = 1.0 / std::pow(d, power);
                sum += weight;
                r += weight * pin.r;
                g += weight * pin.g;
                b += weight * pin.b;
            }
            // Dividing by the sum makes the weights add up to 1: weights 3 and 1 on reds 200 and
            // 100 give 700 / 4 = 175.
            const double inverse = 1.0 / sum;
            px[0] = gen::roundByte(r * inverse);
            px[1] = gen::roundByte(g * inverse);
            px[2] = gen::roundByte(b * inverse);
            px[3] = 255;
        }
    });
    return buffer;
}

}  // namespace vd
