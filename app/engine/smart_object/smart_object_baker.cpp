/*
 * Prepares smart objects for a flatten and hooks their painting into the program. bakeSmartObjects
 * is handed to the export warmers as a callback, and the subscription that
 * installSmartObjectPainting returns undoes each hook, so it has to be kept for as long as
 * painting is wanted.
 */
#include "engine/smart_object/smart_object_baker.h"

#include "layers/base/layer_render_context.h"
#include "layers/smart_object/smart_object_layer.h"
#include "engine/effects/layer_effect_cache.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/smart_object/smart_filter_outsets.h"
#include "engine/smart_object/smart_filter_raster_cache.h"
#include "engine/smart_object/smart_object_painter.h"
#include "engine/smart_object/smart_object_raster_cache.h"

namespace vd {

Task<void> bakeSmartObjects(std::vector<WarmRecord> smartObjects) {
    for (WarmRecord& record : smartObjects) {
        auto smart = std::dynamic_pointer_cast<const SmartObjectLayer>(record.layer);
        if (!smart || smart->fields().source.isEmpty()) continue;
        // The order matters: ensureCurrent filters the content raster held at that moment and does
        // nothing without one. Records are handled one at a time, so an inner object listed first
        // is ready before the one that contains it.
        co_await SmartObjectRasterCache::instance().bakeAndWait(smart);
        co_await SmartFilterRasterCache::instance().ensureCurrent(smart);
    }
}

Subscription installSmartObjectPainting() {
    setLayerBodyPainter(SmartObjectLayer::kind, &paintSmartObjectBody);
    setSmartObjectFilterReach(&smartFilterPaintRect);
    setSmartObjectLayerInvalidator(
        [](const std::string& layerId) { LayerEffectCache::instance().invalidateLayer(layerId); });
    Subscription warmers = installExportCacheWarmers(
        ExportCacheWarmers{.warmDocument = {}, .warmLayer = {}, .bakeSmartObjects = &bakeSmartObjects});
    return Subscription([warmers = std::make_shared<Subscription>(std::move(warmers))] {
        setLayerBodyPainter(SmartObjectLayer::kind, nullptr);
        setSmartObjectFilterReach(nullptr);
        setSmartObjectLayerInvalidator({});
        warmers->close();
    });
}

}  // namespace vd
