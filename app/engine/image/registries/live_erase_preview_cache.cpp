/*
 * Makes the one shared store on the first call.
 */
#include "engine/image/registries/live_erase_preview_cache.h"

namespace vd {

LiveErasePreviewCache& LiveErasePreviewCache::instance() {
    static LiveErasePreviewCache cache;
    return cache;
}

}  // namespace vd
