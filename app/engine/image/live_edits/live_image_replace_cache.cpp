/*
 * Looks up a layer's replacement picture, with a hold taking precedence over a stored one;
 * removals notify only when a picture was dropped.
 */
#include "engine/image/live_edits/live_image_replace_cache.h"

namespace vd {

LiveImageReplaceCache& LiveImageReplaceCache::instance() {
    static LiveImageReplaceCache cache;
    return cache;
}

ImagePtr LiveImageReplaceCache::renderImage(const std::string& layerId) const {
    if (_suppressed.contains(layerId)) return nullptr;
    const auto found = _images.find(layerId);
    return found == _images.end() ? nullptr : found->second;
}

void LiveImageReplaceCache::clear(const std::string& layerId) {
    if (_images.erase(layerId) > 0) notifyListeners();
}

void LiveImageReplaceCache::clearAll() {
    // Holds are dropped even when no picture is stored, without a notification.
    _suppressed.clear();
    if (_images.empty()) return;
    _images.clear();
    notifyListeners();
}

}  // namespace vd
