/*
 * Paints metal from the light's angle and a few figures derived from roughness and anisotropy.
 * Three steps go over the body in order: the base gradient, the blurred bloom screened onto it,
 * then the sheen. Gradient and sheen stay inside the body's alpha by source-atop, while the bloom
 * spreads past it and relies on the caller to trim it.
 */
#include "engine/effects/material/metal_material_painter.h"

#include "framework/canvas/canvas.h"
#include "layers/materials/metal_material.h"
#include "engine/effects/material/material_fills.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

constexpr int kSheenStops = 13;

// Mixes one 8-bit channel and puts it back in its place: 0x40 moved halfway to 0xFF is 159.5,
// rounded to 0xA0.
std::uint32_t mixChannel(std::uint32_t from, std::uint32_t to, double t, int shift) {
    const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    return std::uint32_t(std::lround(a + (b - a) * t)) << shift;
}

}  // namespace

std::uint32_t shadeColor(std::uint32_t argb, double amount) {
    const double t = std::clamp(amount, -1.0, 1.0);
    // Both targets are opaque, so the alpha channel moves too: a translucent colour grows more
    // opaque whether it is lightened or darkened.
    const std::uint32_t target = t >= 0 ? 0xFFFFFFFFu : 0xFF000000u;
    const double f = std::abs(t);
    return mixChannel(argb, target, f, 24) | mixChannel(argb, target, f, 16) | mixChannel(argb, target, f, 8) |
           mixChannel(argb, target, f, 0);
}

MetalFinish metalFinishFor(const MetalMaterial& metal, double rasterScale) {
    const double rough = std::clamp(metal.roughness, 0.0, 1.0);
    // Polished metal (roughness 0) has its flat band from 0.35 to 0.65; at roughness 1 both stops
    // meet at 0.5 and the band is gone.
    const double half = 0.15 * (1 - rough);
    const double anisotropy = std::clamp(metal.anisotropy, 0.0, 1.0);
    // Roughness 0.5 gives a bloom alpha of 0.455 and, at raster scale 1, a sigma of 15: rougher
    // metal has a fainter, wider bloom. The sigma grows with the raster scale so that the look
    // holds at other zooms.
    return MetalFinish{
        .bandStart = 0.5 - half,
        .bandEnd = 0.5 + half,
        .bloomAlpha = std::clamp((1 - rough) * 0.55 + 0.18, 0.0, 1.0),
        .bloomSigma = (rough * 22 + 4) * rasterScale,
        .sheenAlpha = metal.anisotropy > 0.05 ? 0.09 * anisotropy : 0.0,
    };
}

void paintMetal(Canvas& canvas, const MetalMaterial& metal, const MaterialBody& body, double rasterScale) {
    const QRectF rect = body.rect();
    const MetalFinish finish = metalFinishFor(metal, rasterScale);
    const double theta = metal.lightAngleDeg * std::numbers::pi / 180;
    // The canvas's y points down: the light's direction is mirrored in y.
    const QPointF light(std::cos(theta), -std::sin(theta));
    // At right angles to the light: for an angle of 90 degrees the light is (0, -1), up the
    // canvas, and this is (1, 0).
    const QPointF across(std::sin(theta), std::cos(theta));
    const QPointF centre = rect.center();
    // Half the longer side, so the gradient's length does not change with the light's angle.
    const double reach = std::max(rect.width(), rect.height()) / 2;

    fillAtop(canvas, rect,
             Paint{.shader = Shader::linearGradient(centre - light * reach, centre + light * reach,
                                                    {shadeColor(metal.baseColor, -0.45), metal.baseColor,
                                                     metal.baseColor, shadeColor(metal.baseColor, 0.45)},
                                                    {0, finish.bandStart, finish.bandEnd, 1})});

    Paint screen;
    screen.blendMode = BlendMode::screen;
    // Source-in below has to see the blurred body alone, so the bloom is built in a layer of its
    // own and screened on at restore.
    canvas.saveLayer(rect, screen);
    Paint blurred;
    blurred.imageFilter = ImageFilter::blur(finish.bloomSigma, finish.bloomSigma);
    // The shift follows the shorter side: 18 pixels for a body of 100 by 200.
    canvas.drawImage(body.image, body.offset - light * 0.18 * std::min(rect.width(), rect.height()), blurred);
    Paint bloom = Paint::fill(withAlpha(0xFFFFFFFFu, finish.bloomAlpha));
    bloom.blendMode = BlendMode::srcIn;
    canvas.drawRect(rect, bloom);
    canvas.restore();

    if (finish.sheenAlpha > 0)
        fillAtop(canvas, rect,
                 Paint{.shader = Shader::linearGradient(
                           centre - across * reach, centre + across * reach,
                           std::vector<std::uint32_t>(kSheenStops, withAlpha(0xFFFFFFFFu, finish.sheenAlpha)))});
}

}  // namespace vd
