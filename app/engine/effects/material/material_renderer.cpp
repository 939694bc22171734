#include "engine/effects/material/material_renderer.h"

#include "framework/canvas/canvas.h"
#include "layers/materials/layer_material.h"
#include "engine/effects/material/glass_material_painter.h"
#include "engine/effects/material/metal_material_painter.h"
#include "engine/effects/material/texture_material_painter.h"

#include <QImage>

#include <algorithm>

namespace vd {
namespace {

void paintSolid(Canvas& canvas, const SolidMaterial& solid, const QRectF& rect) {
    Paint paint = Paint::fill(solid.color);
    paint.blendMode = BlendMode::srcATop;
    canvas.drawRect(rect, paint);
}

void paintKind(Canvas& canvas, const LayerMaterial& material, const MaterialBody& body, const EffectBackdrop* backdrop,
               double rasterScale, bool glyphSurface) {
    if (const auto* solid = material.get<SolidMaterial>())
        paintSolid(canvas, *solid, body.rect());
    else if (const auto* metal = material.get<MetalMaterial>())
        paintMetal(canvas, *metal, body, rasterScale);
    else if (const auto* texture = material.get<TextureMaterial>())
        paintTexture(canvas, *texture, body.rect(), rasterScale);
    else if (const auto* glass = material.get<GlassMaterial>())
        paintGlass(canvas, *glass, body, backdrop, glyphSurface);
}

}  // namespace

void MaterialRenderer::paint(Canvas& canvas, const LayerMaterial& material, const QImage& body, QPointF offset,
                             const EffectBackdrop* backdrop, double rasterScale, bool glyphSurface) {
    const MaterialBody held{body, offset};
    const QRectF rect = held.rect();
    const double opacity = std::clamp(material.opacity(), 0.0, 1.0);
    canvas.saveLayer(rect, Paint{});
    canvas.drawImage(body, offset);
    Paint strength = Paint::withOpacity(opacity);
    strength.color |= 0x00FFFFFFu;
    canvas.saveLayer(rect, strength);
    canvas.drawImage(body, offset);
    paintKind(canvas, material, held, backdrop, rasterScale, glyphSurface);
    // The kinds reach past the body (the metal's bloom, the glass's grain): keep its coverage only.
    Paint keep;
    keep.blendMode = BlendMode::dstIn;
    canvas.drawImage(body, offset, keep);
    canvas.restore();
    canvas.restore();
}

}  // namespace vd
