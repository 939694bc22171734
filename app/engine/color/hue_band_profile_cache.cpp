/*
 * Holds the one process-wide cache, built on the first call.
 */
#include "engine/color/hue_band_profile_cache.h"

namespace vd {

HueBandProfileCache& HueBandProfileCache::instance() {
    static HueBandProfileCache cache;
    return cache;
}

}  // namespace vd
