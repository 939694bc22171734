// The previews of text combinations, one cache for the process; cleared with the other
// document caches when the last document closes.
#pragma once

#include "services/catalog/raster_preview_cache.h"

namespace vd {

class ComboPreviewCache {
  public:
    static RasterPreviewCache& instance();
};

}  // namespace vd
