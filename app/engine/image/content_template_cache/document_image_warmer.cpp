/*
 * Fills the caches a flatten draws from, one layer record at a time, and ends once that layer's
 * decodes have been waited for. Collages go through the slot cache, path templates through the
 * image layer cache.
 */
#include "engine/image/content_template_cache/document_image_warmer.h"

#include "layers/collage/collage_layer.h"
#include "layers/content_path/content_along_path_layer.h"
#include "layers/image/image_layer.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/image/collage_slot_image_cache/collage_slot_image_cache.h"
#include "engine/image/layer_cache/image_layer_cache.h"

namespace vd {

Task<void> warmDocumentImages(WarmRecord record) {
    if (auto collage = std::dynamic_pointer_cast<const CollageLayer>(record.layer)) {
        Task<void> reconciling = CollageSlotImageCache::instance().reconcile(std::move(collage));
        co_await std::move(reconciling);
        co_return;
    }
    // These plain pointers stay valid across the wait because the coroutine owns `record`, which
    // holds the layer.
    const auto* along = dynamic_cast<const ContentAlongPathLayer*>(record.layer.get());
    const auto* item = along ? dynamic_cast<const ImageLayer*>(along->fields().itemTemplate.get()) : nullptr;
    // A missing layer, another kind of layer or a template that is not an image ends up as a null
    // `item`.
    if (item == nullptr || item->sourceBytes().isEmpty() || ImageLayerCache::instance().contains(item->id())) co_return;
    Task<ImagePtr> decoding = ImageLayerCache::instance().decodeAndCache(item->id(), item->sourceBytes());
    co_await std::move(decoding);
}

Subscription installDocumentImageWarmer() {
    return installExportCacheWarmers(ExportCacheWarmers{.warmLayer = &warmDocumentImages});
}

}  // namespace vd
