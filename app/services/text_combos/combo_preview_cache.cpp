#include "services/text_combos/combo_preview_cache.h"

namespace vd {

RasterPreviewCache& ComboPreviewCache::instance() {
    static RasterPreviewCache cache;
    return cache;
}

}  // namespace vd
