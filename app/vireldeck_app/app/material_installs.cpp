#include "vireldeck_app/app/material_installs.h"

#include "framework/lifetime/subscription.h"
#include "layers/base/editor_layer.h"
#include "layers/materials/layer_material.h"
#include "engine/effects/effect_seams.h"
#include "engine/effects/material/material_renderer.h"
#include "engine/effects/material/material_tags.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/filters/programs/texture_lighting_shader.h"
#include "engine/image/textures/frost_noise_texture.h"

namespace vd {
namespace {

// A flatten paints each finish whole: the lit texture's program and a frosted or grained glass's
// noise are ready before it draws (the textures themselves are warmed with the layer's pictures).
Task<void> warmMaterial(WarmRecord record) {
    const std::optional<LayerMaterial>& material = record.layer->common().material;
    if (!material) co_return;
    if (const auto* texture = material->get<TextureMaterial>(); texture && texture->normalPath)
        TextureLightingShader::instance().ensureReady();
    if (const auto* glass = material->get<GlassMaterial>(); glass && (glass->frost > 0 || glass->grain > 0))
        static_cast<void>(co_await FrostNoiseTexture::instance().ensure());
}

}  // namespace

void installMaterialRenderer() {
    EffectSeams seams = EffectSeams::current();
    seams.prepareMaterial = &MaterialRenderer::prepare;
    seams.materialTags = &materialTags;
    EffectSeams::install(std::move(seams));
    // Once per process: the resources it warms are the process's.
    static const Subscription warmer = installExportCacheWarmers(ExportCacheWarmers{
        .warmDocument = {},
        .warmLayer = warmMaterial,
        .bakeSmartObjects = {},
    });
}

}  // namespace vd
