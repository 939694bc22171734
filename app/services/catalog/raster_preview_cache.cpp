/*
 * Keeps finished preview pictures and pending keys side by side, and notifies listeners after each
 * change to them.
 */
#include "services/catalog/raster_preview_cache.h"

namespace vd {

std::optional<QImage> RasterPreviewCache::image(const std::string& key) const {
    const auto found = _images.find(key);
    if (found == _images.end()) return std::nullopt;
    return found->second;
}

// Leaves a picture already stored under the key in place, so a key can be pending and still have
// an image to show.
void RasterPreviewCache::markPending(const std::string& key) {
    _pending.insert(key);
    notifyListeners();
}

void RasterPreviewCache::put(const std::string& key, QImage image) {
    _pending.erase(key);
    _images[key] = std::move(image);
    notifyListeners();
}

void RasterPreviewCache::clear() {
    _images.clear();
    _pending.clear();
    notifyListeners();
}

}  // namespace vd
