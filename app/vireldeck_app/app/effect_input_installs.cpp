#include "vireldeck_app/app/effect_input_installs.h"

#include "framework/async/timeout.h"
#include "framework/canvas/canvas.h"
#include "framework/lifetime/subscription.h"
#include "layers/base/layer_render_context.h"
#include "layers/effects/bevel/bevel_emboss_painter.h"
#include "services/effects/bevel_field/bevel_field_cache.h"
#include "services/effects/bevel_field/effect_settle_loop.h"
#include "services/effects/effect_seams.h"
#include "services/effects/layer_effect_renderer.h"
#include "services/export/flatten/export_cache_warm.h"
#include "services/export/flatten/render_settle.h"

namespace vd {
namespace {

bool hasDeferredInputs(const EditorLayer& layer) {
    for (const LayerEffect& effect : layer.effects())
        if (effect.isEnabled() && effect.get<BevelEmbossEffect>()) return true;
    return false;
}

// Paints the layer's effects once at full scale with a watch open and waits for what that paint
// asked for, so a flatten finds fields ready and settles in one pass.
Task<void> warmEffectInputs(WarmRecord record) {
    if (!record.layer || !hasDeferredInputs(*record.layer)) co_return;
    std::vector<LayerEffect> enabled;
    for (const LayerEffect& effect : record.layer->effects())
        if (effect.isEnabled()) enabled.push_back(effect);
    BevelFieldCache& fields = BevelFieldCache::instance();
    const std::shared_ptr<BevelWatch> watch = fields.openWatch();
    const LayerRenderContext context{};
    const EffectRenderRequest request{.layer = *record.layer, .context = context, .bypassCache = true};
    const std::string prefix = tagPrefixFor(*record.layer);
    const LayerEffectCache& cache = LayerEffectCache::instance();
    try {
        renderToImages(request, enabled, 1, bevelContextFor(*record.layer, enabled, prefix, 1, cache),
                       strokeContourContextFor(*record.layer, enabled, prefix, 1, cache));
    } catch (...) {
        fields.closeWatch(watch);
        co_return;
    }
    fields.closeWatch(watch);
    if (watch->isEmpty()) co_return;
    co_await withTimeout(fields.whenWatchSettled(watch), kSettleTimeout);
}

void installEffectSeams() {
    EffectSeams seams = EffectSeams::current();
    seams.paintBevel = paintBevelEmboss;
    seams.bevelTag = bevelCacheTag;
    EffectSeams::install(std::move(seams));
}

}  // namespace

void installEffectInputs() {
    installEffectSeams();
    installRenderSettledLoop([](SettledRender render) { return settleEffectInputs(std::move(render)); });
    static const Subscription warmers = installExportCacheWarmers(ExportCacheWarmers{
        .warmDocument = {},
        .warmLayer = warmEffectInputs,
        .bakeSmartObjects = {},
    });
}

}  // namespace vd
