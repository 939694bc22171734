#include "vireldeck_app/app/effect_input_installs.h"

#include "engine/effects/bevel/bevel_emboss_painter.h"
#include "engine/effects/bevel_field/bevel_field_cache.h"
#include "engine/effects/bevel_field/effect_settle_loop.h"
#include "engine/effects/effect_cache_key.h"
#include "engine/effects/effect_seams.h"
#include "engine/effects/layer_effect_renderer.h"
#include "engine/effects/reflection/reflection_painter.h"
#include "engine/effects/reflection/water_reflection_shader.h"
#include "engine/effects/stroke_contour/stroke_contour_cache.h"
#include "engine/effects/stroke_contour/stroke_effect_painter.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/flatten/render_settle.h"
#include "framework/async/work_cancel.h"
#include "framework/canvas/canvas.h"
#include "framework/lifetime/subscription.h"
#include "framework/logging/log.h"
#include "layers/base/layer_render_context.h"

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
    if (!record.layer || !hasDeferredInputs(*record.layer) || workCancelled()) co_return;
    const LayerPtr layer = record.layer;
    // The passes belong to the render this warms for: given up, they stop.
    const EffectRender paint = [layer, cancel = currentWorkCancelFlag()]() -> Task<QImage> {
        const WorkCancelScope cancellable(cancel);
        const LayerRenderContext context{};
        // Through the pass cache: passes already kept for these inputs cost nothing, and new ones,
        // painted where the recording plays, are kept for the flatten that follows. Only the
        // passes count, so the recording plays onto a single pixel.
        PictureRecorder recorder;
        Canvas canvas(recorder);
        renderWithEffects(canvas, EffectRenderRequest{.layer = *layer, .context = context});
        const Picture picture = recorder.endRecording();
        co_await picture.toImageAsync(1, 1);
        co_return QImage();
    };
    try {
        Task<QImage> settling = settleEffectInputs(paint, strokeSettledPass);
        co_await settling;
    } catch (const WorkCancelled&) {
        // The render it warms for was given up.
    } catch (const std::exception& error) {
        logWarning("EffectInputs", std::string("warming failed for ") + layer->id() + ": " + error.what());
    }
}

void installEffectSeams() {
    EffectSeams seams = EffectSeams::current();
    seams.prepareBevel = prepareBevelEmboss;
    seams.bevelTag = bevelCacheTag;
    seams.prepareStroke = prepareStrokeEffect;
    seams.strokeDashTag = strokeDashCacheTag;
    seams.tracedEdge = [](const StrokeContourContext& context) {
        return StrokeContourCache::instance().lookup(StrokeContourCache::keyFor(context.layerId, context.rasterScale));
    };
    seams.prepareReflection = prepareReflectionEffect;
    seams.waterShaderTag = [] { return std::string(WaterReflectionShader::instance().isReady() ? "|wr=1" : "|wr=0"); };
    EffectSeams::install(std::move(seams));
}

}  // namespace

void installEffectInputs() {
    installEffectSeams();
    WaterReflectionShader::instance().ensureReady();
    installRenderSettledLoop(
        [](SettledRender render) { return settleEffectInputs(std::move(render), strokeSettledPass); });
    static const Subscription warmers = installExportCacheWarmers(ExportCacheWarmers{
        .warmDocument = {},
        .warmLayer = warmEffectInputs,
        .bakeSmartObjects = {},
    });
}

}  // namespace vd
