#include "vireldeck_app/app/text_wrap_installs.h"

#include "framework/lifetime/subscription.h"
#include "engine/flatten/document_flatten.h"
#include "engine/image/wrap_contour_cache/wrap_contour_cache.h"
#include "state/documents/document/document_layer_services.h"

namespace vd {
namespace {

Task<std::optional<std::vector<LayerPtr>>> wrapForExport(std::vector<LayerPtr> layers) {
    WrapContourCache& cache = WrapContourCache::instance();
    co_await cache.ensure(layers);
    co_return cache.applyTextWrapCached(layers);
}

}  // namespace

void installTextWrap() {
    // Once per process: the pass has one owner.
    static const Subscription documents = DocumentLayerServices::install(DocumentLayerServices{
        .invalidateLayerEffects = {},
        .clearLayerEffects = {},
        .applyTextWrap = [](const std::vector<LayerPtr>& layers) {
            return WrapContourCache::instance().applyTextWrapCached(layers);
        },
        .textWrapChanges = &WrapContourCache::instance(),
    });
    static const Subscription flatten = installFlattenHooks(FlattenHooks{
        .beginMaskPinScope = {},
        .wrapText = wrapForExport,
        .hasDocumentScopeAdjustment = {},
    });
}

}  // namespace vd
