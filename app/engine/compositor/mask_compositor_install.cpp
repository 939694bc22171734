#include "engine/compositor/mask_compositor_install.h"

#include "engine/compositor/adjustment_layer_painter.h"
#include "engine/compositor/clip_chain_painter.h"
#include "engine/compositor/compositor_seams.h"
#include "engine/compositor/masked_body_painter.h"
#include "framework/lifetime/subscription.h"
#include "layers/mask/mask_projection.h"
#include "engine/flatten/document_flatten.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/mask/layer_mask_cache.h"

namespace vd {
namespace {

// An export waits for every mask it paints rather than paint a layer unmasked.
Task<void> warmMask(WarmRecord record) {
    const std::optional<ActiveMask> active = activeMaskOf(*record.layer);
    if (!active) co_return;
    co_await compositorMaskCache().decodeFor(record.layer->id(), *active->mask);
}

}  // namespace

void installMaskCompositor() {
    CompositorSeams seams = CompositorSeams::current();
    seams.paintMaskedBody = paintMaskedBody;
    seams.paintWithMaskHidingEffects = paintWithMaskHidingEffects;
    seams.paintDeformedBody = paintDeformedBody;
    seams.paintClipChain = paintLayerClipChain;
    seams.paintLayerSilhouette = paintLayerSilhouette;
    seams.paintAdjustmentLayer = paintAdjustmentLayer;
    CompositorSeams::install(std::move(seams));
    static const Subscription warmers = installExportCacheWarmers(ExportCacheWarmers{
        .warmDocument = {},
        .warmLayer = warmMask,
        .bakeSmartObjects = {},
    });
    static const Subscription hooks = installFlattenHooks(FlattenHooks{
        .beginMaskPinScope = [] { return compositorMaskCache().beginPinScope(); },
        .wrapText = {},
        .hasDocumentScopeAdjustment = hasDocumentScopeAdjustment,
    });
}

}  // namespace vd
