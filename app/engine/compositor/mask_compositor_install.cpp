#include "engine/compositor/mask_compositor_install.h"

#include "engine/compositor/adjustment_layer_painter.h"
#include "engine/compositor/clip_chain_painter.h"
#include "engine/compositor/compositor_seams.h"
#include "engine/compositor/masked_body_painter.h"
#include "engine/flatten/document_flatten.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/image/decode/picture_decode_scale.h"
#include "engine/mask/layer_mask_cache.h"
#include "engine/mask/mask_drawn_scale.h"
#include "framework/lifetime/subscription.h"
#include "layers/base/layer_common.h"
#include "layers/group/group_layer.h"
#include "layers/mask/mask_projection.h"

#include <algorithm>

namespace vd {
namespace {

// An export waits for every mask it paints rather than paint a layer unmasked, at the size the
// export draws it or any render of the document, if more: the groups' and the layer's own
// stretches times the larger raster scale.
Task<void> warmMask(WarmRecord record) {
    const std::optional<ActiveMask> active = activeMaskOf(*record.layer);
    if (!active) co_return;
    double stretch =
        std::max(record.rasterScale, kMaxPictureRasterScale) * planeStretch(record.layer->common().transform);
    for (const auto& group : record.ancestors) stretch *= planeStretch(group->common().transform);
    co_await compositorMaskCache().decodeFor(record.layer->id(), *active->mask,
                                             maskDrawnScale(*record.layer, *active, stretch));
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
