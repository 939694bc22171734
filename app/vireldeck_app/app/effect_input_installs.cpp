#include "vireldeck_app/app/effect_input_installs.h"

#include "framework/logging/log.h"
#include "framework/canvas/canvas.h"
#include "framework/lifetime/subscription.h"
#include "layers/base/layer_render_context.h"
#include "layers/effects/bevel/bevel_emboss_painter.h"
#include "layers/effects/reflection/reflection_painter.h"
#include "layers/effects/reflection/water_reflection_shader.h"
#include "services/effects/bevel_field/bevel_field_cache.h"
#include "services/effects/bevel_field/effect_settle_loop.h"
#include "services/effects/effect_cache_key.h"
#include "services/effects/effect_seams.h"
#include "services/effects/layer_effect_cache.h"
#include "services/effects/layer_effect_renderer.h"
#include "services/effects/stroke_contour/stroke_contour_cache.h"
#include "services/effects/stroke_contour/stroke_effect_painter.h"
#include "services/export/flatten/export_cache_warm.h"
#include "services/export/flatten/render_settle.h"

#include <algorithm>

namespace vd {
namespace {

Task<QImage> strokeSettledPass(const EffectRender& render) {
    return StrokeContourCache::instance().renderSettled(render);
}

bool hasDeferredInputs(const EditorLayer& layer) {
    return std::ranges::any_of(layer.effects(), [](const LayerEffect& effect) {
        const auto* stroke = effect.get<StrokeEffect>();
        return effect.isEnabled() && (effect.get<BevelEmbossEffect>() || (stroke && usesTracedEdge(*stroke)));
    });
}

// Paints the layer's effects at full scale through the settle loop, so that what they wait for
// (fields, traced edges) is ready when a flatten paints the layer.
Task<void> warmEffectInputs(WarmRecord record) {
    if (!record.layer || !hasDeferredInputs(*record.layer)) co_return;
    std::vector<LayerEffect> enabled;
    for (const LayerEffect& effect : record.layer->effects())
        if (effect.isEnabled()) enabled.push_back(effect);
    const LayerPtr layer = record.layer;
    const EffectRender paint = [layer, enabled]() -> Task<QImage> {
        const LayerRenderContext context{};
        const EffectRenderRequest request{.layer = *layer, .context = context, .bypassCache = true};
        const std::string prefix = tagPrefixFor(*layer);
        const LayerEffectCache& cache = LayerEffectCache::instance();
        renderToImages(request, enabled, 1, bevelContextFor(*layer, enabled, prefix, 1, cache),
                       strokeContourContextFor(*layer, enabled, prefix, 1, cache));
        co_return QImage();
    };
    try {
        Task<QImage> settling = settleEffectInputs(paint, strokeSettledPass);
        co_await settling;
    } catch (const std::exception& error) {
        logWarning("EffectInputs", std::string("warming failed for ") + layer->id() + ": " + error.what());
    }
}

void installEffectSeams() {
    EffectSeams seams = EffectSeams::current();
    seams.paintBevel = paintBevelEmboss;
    seams.bevelTag = bevelCacheTag;
    seams.paintStroke = paintStrokeEffect;
    seams.strokeDashTag = strokeDashCacheTag;
    seams.tracedEdge = [](const StrokeContourContext& context) {
        return StrokeContourCache::instance().lookup(StrokeContourCache::keyFor(context.layerId, context.rasterScale));
    };
    seams.paintReflection = paintReflectionEffect;
    seams.waterShaderTag = [] { return std::string(WaterReflectionShader::instance().isReady() ? "|wr=1" : "|wr=0"); };
    EffectSeams::install(std::move(seams));
}

}  // namespace

void installEffectInputs() {
    installEffectSeams();
    WaterReflectionShader::instance().ensureReady();
    installRenderSettledLoop([](SettledRender render) { return settleEffectInputs(std::move(render), strokeSettledPass); });
    static const Subscription warmers = installExportCacheWarmers(ExportCacheWarmers{
        .warmDocument = {},
        .warmLayer = warmEffectInputs,
        .bakeSmartObjects = {},
    });
}

}  // namespace vd
