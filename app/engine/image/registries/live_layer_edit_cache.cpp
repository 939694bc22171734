/*
 * Makes the one shared store on the first call.
 */
#include "engine/image/registries/live_layer_edit_cache.h"

namespace vd {

LiveLayerEditCache& LiveLayerEditCache::instance() {
    static LiveLayerEditCache cache;
    return cache;
}

}  // namespace vd
