/*
 * Builds the one shared profile store when first asked for.
 */
#include "engine/color/selective_color_profile_cache.h"

namespace vd {

SelectiveColorProfileCache& SelectiveColorProfileCache::instance() {
    static SelectiveColorProfileCache cache;
    return cache;
}

}  // namespace vd
