/*
 * Sums Gaussian glows and a six-armed star at each pixel, then writes the total as light of a
 * single colour. The glows come from a fixed table of places along the line from the flare centre
 * through the raster's middle, so moving the centre shifts them all except the one at the middle.
 * Horizontal distances are scaled by the aspect ratio, which puts both axes in units of the height
 * and keeps the glows round.
 */
#include "engine/generators/generators/lens_flare_generator.h"

#include "engine/generators/generator/color_math.h"
#include "engine/generators/generator/pixel_loops.h"

#include <array>
#include <cmath>

namespace vd {

using namespace param_fields;

namespace {

struct FlareElement {
    double position;  // 0 at the flare centre, 1 at the raster's centre
    double sigma;     // fraction of the height
    double weight;
};

constexpr std::array<FlareElement, 5> kFlareElements{{
    {0.0, 0.16, 1.0},
    {0.45, 0.05, 0.35},
    {0.7, 0.09, 0.25},
    {1.0, 0.07, 0.3},
    {1.35, 0.13, 0.18},
}};

}  // namespace

const ParamsSchemaPtr& LensFlareGenerator::schema() const {
    static const ParamsSchemaPtr instance =
        ParamsSchema::make("lensFlare", {number("centerX", 0.35), number("centerY", 0.35), number("brightness", 0.8),
                                         color("color", 0xFFFFF0D0)});
    return instance;
}

QByteArray LensFlareGenerator::generate(const GenContext& context) const {
    const ParamReader p(context.params);
    const double cx = p.number("centerX"), cy = p.number("centerY");
    const double brightness = p.number("brightness");
    const uint32_t light = p.color("color");
    const int w = context.width, h = context.height;
    QByteArray buffer = newPixelBuffer(w, h);
    if (buffer.isEmpty()) return buffer;
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    const double aspect = double(w) / h;
    gen::forEachRow(h, w * 40, [&](int y) {
        uint8_t* px = bytes + size_t(y) * w * 4;
        const double fy = (y + 0.5) / h;
        for (int x = 0; x < w; ++x, px += 4) {
            const double fx = (x + 0.5) / w;
            double sum = 0;
            for (const FlareElement& element : kFlareElements) {
                // Position 0 gives cx and 1 gives 0.5. With cx at 0.35, position 1.35 lands at
                // 0.5525, beyond the middle.
                const double gx = element.position * (0.5 - cx) + cx;
                const double gy = element.position * (0.5 - cy) + cy;
                const double dx = aspect * (fx - gx), dy = fy - gy;
                // One sigma away a glow has dropped to about 0.61 of its weight; for the first
                // element that is 16% of the height.
                sum += std::exp(-(dx * dx + dy * dy) / (2 * element.sigma * element.sigma)) * element.weight;
            }
            const double rx = (fx - cx) * aspect, ry = fy - cy;
            const double distance = std::sqrt(rx * rx + ry * ry);
            // At the exact centre the angle has no meaning, so the star is skipped. The absolute
            // cosine of three times the angle peaks every 60 degrees, the power 22 narrows those
            // peaks into arms, and the exponential leaves about 5% of their strength at half the
            // height.
            if (distance > 0)
                sum += std::pow(std::abs(std::cos(3 * std::atan2(ry, rx))), 22) * std::exp(-6 * distance) * 0.6;
            // Near the centre the sum passes 1, so the value given to roundByte can exceed 255.
            gen::writeLight(px, argbRed(light), argbGreen(light), argbBlue(light), gen::roundByte(sum * brightness * 255));
        }
    });
    return buffer;
}

}  // namespace vd
