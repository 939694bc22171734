/*
 * Paints a texture over the body, either lit by a program from its normal map or flat as a tiled
 * picture with tint and sheen. The lookup step decides which path is possible and asks for what is
 * not loaded yet; the paint step reads only what was found. Both paths take their position and
 * scale from the same placement, so the texture does not jump when a flat body later turns lit.
 */
#include "engine/effects/material/texture_material_painter.h"

#include "engine/effects/material/material_fills.h"
#include "engine/filters/programs/texture_lighting_shader.h"
#include "framework/canvas/canvas.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

// Roughness 0.2 gives a sheen alpha of 0.8 * 0.15 = 0.12.
constexpr double kSheenPerSmoothness = 0.15;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// Null means not decoded yet: the load is requested and the caller goes on with a fallback for
// this paint.
MaterialTextureCache::Texture loaded(const std::string& key) {
    MaterialTextureCache& cache = MaterialTextureCache::instance();
    MaterialTextureCache::Texture texture = cache.get(key);
    if (!texture) cache.requestLoad(key);
    return texture;
}

// True when the lit path painted; false sends the caller down the flat path.
bool paintLit(Canvas& canvas, const TextureLookups& in, const QRectF& rect, double rasterScale) {
    // Reads albedo and normal without a test; paintTexture comes here only when lit is set, which
    // requires both.
    const TextureMaterial& texture = in.texture;
    const TexturePlacement placed = texturePlacement(texture, rect, in.albedo->size(), rasterScale);
    std::optional<Shader> shader = TextureLightingShader::instance().buildShader(TextureLightingInputs{
        .arm = in.arm ? std::optional<QImage>(*in.arm) : std::nullopt,
        .origin = placed.origin,
        .albedo = *in.albedo,
        .normalMap = *in.normal,
        .tint = texture.tintColor,
        .lightAngle = texture.lightAngleDeg,
        .lightElevation = texture.lightElevationDeg,
        .normalStrength = texture.normalStrength,
        .rotation = radians(texture.rotationDeg),
        .roughness = texture.roughness,
        .scale = placed.scale,
        .tintStrength = texture.tintStrength,
    });
    // Nothing has been drawn up to here, so the flat path starts from an untouched body.
    if (!shader) return false;
    fillAtop(canvas, rect, Paint{.shader = std::move(*shader)});
    return true;
}

void paintFlat(Canvas& canvas, const TextureLookups& in, const QRectF& rect, double rasterScale) {
    const TextureMaterial& texture = in.texture;
    const MaterialTextureCache::Texture& albedo = in.albedo;
    // Until the picture is there the tint colour stands in for it, at its own alpha and regardless
    // of tintStrength.
    if (!albedo) {
        fillAtop(canvas, rect, Paint::fill(texture.tintColor));
        return;
    }
    const TexturePlacement placed = texturePlacement(texture, rect, albedo->size(), rasterScale);
    // QTransform applies the last call first: a texture point is scaled, then rotated, then moved
    // to the origin. Another order would scale or turn the origin as well.
    QTransform placement;
    placement.translate(placed.origin.x(), placed.origin.y());
    placement.rotateRadians(radians(texture.rotationDeg));
    placement.scale(placed.scale, placed.scale);
    // A covering texture scaled below 1 no longer reaches the body's edges; mirrored tiles
    // continue it there without a visible seam.
    const TileMode tile = texture.fit == TextureFit::cover ? TileMode::mirror : TileMode::repeat;
    fillAtop(canvas, rect, Paint{.shader = Shader::image(*albedo, tile, tile, placement)});
    // withAlpha drops the tint colour's own alpha and clamps the strength, so 1 or more hides the
    // picture completely.
    if (texture.tintStrength > 0)
        fillAtop(canvas, rect, Paint::fill(withAlpha(texture.tintColor, texture.tintStrength)));
    const double sheen = std::clamp(1 - texture.roughness, 0.0, 1.0) * kSheenPerSmoothness;
    if (texture.roughness > 0 && sheen > 0.01)
        fillAtop(canvas, rect,
                 Paint{.shader = Shader::linearGradient(rect.topLeft(), rect.bottomRight(),
                                                        {0x00FFFFFFu, withAlpha(0xFFFFFFFFu, sheen)})});
}

}  // namespace

TexturePlacement texturePlacement(const TextureMaterial& texture, const QRectF& bodyRect, QSizeF textureSize,
                                  double rasterScale) {
    const double s = std::clamp(texture.scale, 0.01, 100.0);
    const double w = textureSize.width(), h = textureSize.height();
    const QPointF centre = bodyRect.center();
    // Tiles start with the picture's corner at the body's centre, and rasterScale keeps the
    // pattern's size steady across zooms. A cover texture of no size also ends here, ahead of the
    // divisions by w and h.
    if (texture.fit != TextureFit::cover || !(w > 0) || !(h > 0)) return {centre, s * rasterScale};
    const double theta = radians(texture.rotationDeg);
    const double c = std::cos(theta), n = std::sin(theta);
    const double width = bodyRect.width(), height = bodyRect.height();
    // Measures the body along the turned texture's axes and takes the larger ratio, so that no
    // corner stays bare at scale 1. For a body of 200 by 100 and a texture of 100 by 50 this is 2
    // unrotated and 4 at 90 degrees. The body is already in raster pixels, so rasterScale is not
    // applied.
    const double f =
        std::max((std::abs(c) * width + std::abs(n) * height) / w, (std::abs(n) * width + std::abs(c) * height) / h) *
        s;
    // Steps back from the body's centre by half the scaled, rotated texture, which puts the two
    // centres together. Unrotated in the same example: (100, 50) - (100, 50) = (0, 0).
    return {centre - QPointF(w / 2 * f * c - h / 2 * f * n, w / 2 * f * n + h / 2 * f * c), f};
}

TextureLookups lookUpTexture(const TextureMaterial& texture) {
    TextureLookups in{texture};
    // Without a normal map there is nothing to light, so the program is not asked for.
    if (texture.normalPath) {
        TextureLightingShader& program = TextureLightingShader::instance();
        if (program.isReady()) {
            in.albedo = loaded(texture.textureAssetPath);
            in.normal = loaded(*texture.normalPath);
            in.arm = texture.armPath ? loaded(*texture.armPath) : nullptr;
            // The third map is optional: while it is pending the lit path runs without it.
            in.lit = in.albedo && in.normal;
        } else {
            // Painted flat this time; lit once the program is there.
            program.ensureReady();
        }
    }
    // Also reached when the program or the normal map is still missing, as the flat path needs the
    // albedo alone.
    if (!in.lit) in.albedo = loaded(texture.textureAssetPath);
    return in;
}

void paintTexture(Canvas& canvas, const TextureLookups& looked, const QRectF& bodyRect, double rasterScale) {
    // A lit paint can still fail when its shader is not built; the flat path then uses the albedo
    // already found.
    if (looked.lit && paintLit(canvas, looked, bodyRect, rasterScale)) return;
    paintFlat(canvas, looked, bodyRect, rasterScale);
}

}  // namespace vd
