/*
 * Starts the decode of a template picture that the image layer cache lacks.
 */
#include "engine/image/content_template_cache/content_template_cache.h"

#include "layers/image/image_layer.h"
#include "engine/image/layer_cache/image_layer_cache.h"

namespace vd {

void ContentTemplateCache::wire(const ImageLayer& imageLayer) {
    wire(imageLayer, ImageLayerCache::instance());
}

void ContentTemplateCache::wire(const ImageLayer& imageLayer, ImageLayerCache& cache) {
    if (cache.contains(imageLayer.id())) return;
    // The result is dropped on purpose: the picture is found later in the cache under the layer's
    // id.
    static_cast<void>(cache.decodeAndCache(imageLayer.id(), imageLayer.sourceBytes()));
}

}  // namespace vd
