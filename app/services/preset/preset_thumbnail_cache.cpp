#include "services/preset/preset_thumbnail_cache.h"

#include <iterator>

namespace vd {

PresetThumbnailCache& PresetThumbnailCache::instance() {
    static PresetThumbnailCache cache;
    return cache;
}

std::string PresetThumbnailCache::keyFor(const std::string& layerId, const std::string& preset) {
    return layerId + "|" + preset;
}

void PresetThumbnailCache::put(const std::string& key, std::shared_ptr<const QImage> thumbnail) {
    _thumbnails.insert_or_assign(key, std::move(thumbnail));
}

std::shared_ptr<const QImage> PresetThumbnailCache::get(const std::string& key) const {
    const auto found = _thumbnails.find(key);
    return found == _thumbnails.end() ? nullptr : found->second;
}

void PresetThumbnailCache::invalidateLayer(const std::string& layerId) {
    // The keys of one layer sort together, right after the prefix.
    const std::string prefix = layerId + "|";
    auto at = _thumbnails.lower_bound(prefix);
    while (at != _thumbnails.end() && at->first.starts_with(prefix)) at = _thumbnails.erase(at);
}

void PresetThumbnailCache::clear() {
    _thumbnails.clear();
}

}  // namespace vd
