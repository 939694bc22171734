/*
 * Both stores live in one object made on first use; removing a layer touches its sample only,
 * clearing empties both.
 */
#include "engine/image/registries/background_erase_sample_cache.h"

namespace vd {

BackgroundEraseSampleCache& BackgroundEraseSampleCache::instance() {
    static BackgroundEraseSampleCache cache;
    return cache;
}

void BackgroundEraseSampleCache::remove(const std::string& layerId) {
    _samples.remove(layerId);
}

void BackgroundEraseSampleCache::clear() {
    _samples.clear();
    _sampling.clear();
}

}  // namespace vd
