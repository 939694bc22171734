/*
 * Works in two steps: prepare gathers everything the material needs into one shared, constant set
 * of inputs, and the function it returns paints from that set alone. Painting stacks two layers,
 * the plain body below and the body with its finish above, so that the material's opacity fades
 * between them. The kind of material picks the painter in between.
 */
#include "engine/effects/material/material_renderer.h"

#include "engine/effects/material/glass_material_painter.h"
#include "engine/effects/material/metal_material_painter.h"
#include "engine/effects/material/texture_material_painter.h"
#include "engine/image/textures/frost_noise_texture.h"
#include "framework/canvas/canvas.h"
#include "layers/materials/layer_material.h"

#include <QImage>

#include <algorithm>
#include <memory>
#include <optional>

namespace vd {
namespace {

void paintSolid(Canvas& canvas, const SolidMaterial& solid, const QRectF& rect) {
    Paint paint = Paint::fill(solid.color);
    paint.blendMode = BlendMode::srcATop;
    canvas.drawRect(rect, paint);
}

// What the material paints from, looked up where its layer records.
struct MaterialInputs {
    LayerMaterial material;
    std::optional<EffectBackdrop> backdrop;
    double rasterScale = 1;
    bool glyphSurface = false;
    // Null while the noise is not made; glass then paints without frost and grain.
    std::shared_ptr<const QImage> noise;
    std::optional<TextureLookups> texture;
};

// A backdrop recorded with the layers below is rastered here, by the first pass that reads it.
void paintGlassOver(Canvas& canvas, const GlassMaterial& glass, const MaterialBody& body, const MaterialInputs& in) {
    if (!in.backdrop) {
        paintGlass(canvas, glass, body, nullptr, in.glyphSurface, in.noise);
        return;
    }
    const EffectBackdrop& held = *in.backdrop;
    const EffectBackdrop backdrop{held.resolved(), held.backdropWorldRect, held.bodyWorldRect};
    paintGlass(canvas, glass, body, &backdrop, in.glyphSurface, in.noise);
}

// Draws into the layer that paintWith has opened and filled with the body, which the source-atop
// fills rely on. A material of none of these kinds adds nothing, so the plain body shows.
void paintKind(Canvas& canvas, const MaterialInputs& in, const MaterialBody& body) {
    const LayerMaterial& material = in.material;
    if (const auto* solid = material.get<SolidMaterial>())
        paintSolid(canvas, *solid, body.rect());
    else if (const auto* metal = material.get<MetalMaterial>())
        paintMetal(canvas, *metal, body, in.rasterScale);
    else if (in.texture)
        paintTexture(canvas, *in.texture, body.rect(), in.rasterScale);
    else if (const auto* glass = material.get<GlassMaterial>())
        paintGlassOver(canvas, *glass, body, in);
}

void paintWith(Canvas& canvas, const MaterialInputs& in, const QImage& body, QPointF offset) {
    const MaterialBody held{body, offset};
    const QRectF rect = held.rect();
    const double opacity = std::clamp(in.material.opacity(), 0.0, 1.0);
    // Joins the plain body and the finish into one result before it meets the canvas; the blend
    // modes used inside then never touch what was drawn there earlier.
    canvas.saveLayer(rect, Paint{});
    canvas.drawImage(body, offset);
    Paint strength = Paint::withOpacity(opacity);
    // Sets the colour channels to white and leaves the alpha, so the layer's paint carries the
    // opacity only.
    strength.color |= 0x00FFFFFFu;
    // The body is drawn again in this layer because the finishes need its alpha beneath them. Over
    // an opaque body, a solid material at opacity 0.25 ends as a quarter material and three
    // quarters body; at 0 the plain body remains.
    canvas.saveLayer(rect, strength);
    canvas.drawImage(body, offset);
    paintKind(canvas, in, held);
    // The kinds reach past the body (the metal's bloom, the glass's grain): keep its coverage only.
    Paint keep;
    keep.blendMode = BlendMode::dstIn;
    canvas.drawImage(body, offset, keep);
    // The first restore lays the finish over the plain body at the material's opacity, the second
    // puts the pair on the canvas.
    canvas.restore();
    canvas.restore();
}

}  // namespace

SilhouettePaint MaterialRenderer::prepare(const LayerMaterial& material, const EffectBackdrop* backdrop,
                                          double rasterScale, bool glyphSurface) {
    auto in = std::make_shared<MaterialInputs>(MaterialInputs{material, std::nullopt, rasterScale, glyphSurface, {}});
    if (material.get<GlassMaterial>()) {
        if (backdrop) in->backdrop = *backdrop;
        // Looked up now and held by the inputs, so the painting step does not go back to the
        // texture's owner.
        in->noise = FrostNoiseTexture::instance().image();
    }
    if (const auto* texture = material.get<TextureMaterial>()) in->texture = lookUpTexture(*texture);
    // Copies of the returned function share one set of inputs. It is constant, so one paint cannot
    // change what another reads.
    return [in = std::shared_ptr<const MaterialInputs>(std::move(in))](
               Canvas& canvas, const QImage& body, QPointF offset) { paintWith(canvas, *in, body, offset); };
}

void MaterialRenderer::paint(Canvas& canvas, const LayerMaterial& material, const QImage& body, QPointF offset,
                             const EffectBackdrop* backdrop, double rasterScale, bool glyphSurface) {
    prepare(material, backdrop, rasterScale, glyphSurface)(canvas, body, offset);
}

}  // namespace vd
