#include "vireldeck_app/app/effect_renderer_installs.h"

#include "engine/brush/live_brush_stroke_cache.h"
#include "engine/compositor/backdrop_snapshot.h"
#include "engine/compositor/canvas_render_context.h"
#include "engine/compositor/compositor_seams.h"
#include "engine/effects/contour_lut_textures.h"
#include "engine/effects/contour_map_shader.h"
#include "engine/effects/effect_reach.h"
#include "engine/effects/layer_effect_cache.h"
#include "engine/effects/layer_effect_renderer.h"
#include "engine/effects/layer_fill_opacity.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "engine/image/live_edits/live_deform_patch_cache.h"
#include "engine/mask/layer_mask_cache.h"
#include "engine/selection/live_mask_stroke_cache.h"
#include "framework/canvas/canvas.h"
#include "framework/lifetime/subscription.h"
#include "layers/base/layer_render_context.h"
#include "layers/base/layer_seams.h"
#include "state/documents/document/document_layer_services.h"

namespace vd {
namespace {

// A live brush or mask stroke or a patch on the layer changes its body every frame: its passes
// are not kept.
bool bypassesCache(const EditorLayer& layer, const LayerRenderContext& context) {
    return context.bypassLayerCaches || LiveBrushStrokeCache::instance().hasStroke(layer.id()) ||
           LiveMaskStrokeCache::instance().hasStrokes(layer.id()) ||
           LiveDeformPatchCache::instance().contains(layer.id());
}

void renderThroughEffects(Canvas& canvas, const EffectPaintRequest& request) {
    std::optional<EffectBackdrop> backdrop;
    if (const BackdropPack* pack = request.backdrop; pack && (pack->image || pack->later))
        backdrop = EffectBackdrop{pack->image ? *pack->image : QImage(), pack->backdropWorldRect, pack->bodyWorldRect,
                                  pack->later};
    const EffectBodyPainter body = request.body;
    std::optional<EffectBodyPainter> silhouette;
    if (request.silhouette) silhouette = *request.silhouette;
    renderWithEffects(
        canvas, EffectRenderRequest{
                    .layer = request.layer,
                    .context = request.context,
                    .quantizedScale = quantizeOffscreenScale(CanvasRenderContext::deviceScaleOf(canvas.transform())),
                    .bypassCache = bypassesCache(request.layer, request.context),
                    .blitOpacity = request.blitOpacity,
                    .body = &body,
                    .silhouette = silhouette ? &*silhouette : nullptr,
                    .globalLight = request.context.globalLight,
                    .backdrop = backdrop ? &*backdrop : nullptr,
                });
}

// Loads the contour program and builds the contour tables a layer's effects need before a flatten
// paints it, so that the flatten draws every glow and satin in one pass.
Task<void> warmEffects(WarmRecord record) {
    ContourMapShader::instance().ensureReady();
    for (const LayerEffect& effect : record.layer->effects()) {
        if (!effect.isEnabled()) continue;
        effect.visit([](const auto& e) {
            if constexpr (requires {
                              e.contour;
                              e.contourAntiAliased;
                          })
                if (e.contour && !e.contour->isLinear())
                    ContourLutTextures::instance().ensureLut(*e.contour, e.contourAntiAliased);
        });
    }
    co_return;
}

void invalidateEffects(const std::string& layerId) {
    LayerEffectCache::instance().invalidateLayer(layerId);
}

}  // namespace

void installEffectRenderer() {
    setEffectReachProvider(&effectReach);
    CompositorSeams seams = CompositorSeams::current();
    seams.renderWithEffects = renderThroughEffects;
    seams.compositeAlphaFor = compositeAlphaFor;
    CompositorSeams::install(std::move(seams));
    ImageLayerCache::setLayerInvalidator(invalidateEffects);
    LayerMaskCache::setLayerInvalidator(invalidateEffects);
    // Once per process: the caches they reach are the process's.
    static const Subscription documentParts = DocumentLayerServices::install(DocumentLayerServices{
        .invalidateLayerEffects = [](const EditorLayer& layer) { invalidateEffects(layer.id()); },
        .clearLayerEffects = [] { LayerEffectCache::instance().clear(); },
        .applyTextWrap = {},
        .textWrapChanges = nullptr,
    });
    static const Subscription warmers = installExportCacheWarmers(ExportCacheWarmers{
        .warmDocument = {},
        .warmLayer = warmEffects,
        .bakeSmartObjects = {},
    });
}

}  // namespace vd
