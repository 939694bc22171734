/*
 * Keeps patches by layer id in one shared map and notifies only when a clear removed something, so
 * repeated clears stay silent.
 */
#include "engine/image/live_edits/live_deform_patch_cache.h"

namespace vd {

LiveDeformPatchCache& LiveDeformPatchCache::instance() {
    static LiveDeformPatchCache cache;
    return cache;
}

void LiveDeformPatchCache::clear(const std::string& layerId) {
    if (_patches.erase(layerId) > 0) notifyListeners();
}

void LiveDeformPatchCache::clearAll() {
    if (_patches.empty()) return;
    _patches.clear();
    notifyListeners();
}

}  // namespace vd
