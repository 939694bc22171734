/*
 * Keeps thumbnails and an accompanying value in two ordered maps under the same keys. put, release
 * and clear change both maps together, and listeners hear of a release or clear only if something
 * was there to drop.
 */
#include "engine/image/appicon_look_thumbnail_cache/appicon_look_thumbnail_cache.h"

namespace vd {
namespace {

// Keys with a common prefix lie next to each other in an ordered map, so the walk starts at the
// lower bound and stops at the first key without it.
template <class Map>
bool erasePrefixed(Map& map, const std::string& prefix) {
    bool erased = false;
    auto at = map.lower_bound(prefix);
    while (at != map.end() && at->first.starts_with(prefix)) {
        at = map.erase(at);
        erased = true;
    }
    return erased;
}

}  // namespace

AppIconLookThumbnailCache& AppIconLookThumbnailCache::instance() {
    static AppIconLookThumbnailCache cache;
    return cache;
}

std::string AppIconLookThumbnailCache::keyFor(const std::string& owner, const std::string& part) {
    std::string key = owner;
    // The zero character ends the owner's id: releasing "doc1" looks for "doc1" plus zero, which a
    // key of "doc10" does not start with.
    key.push_back('\0');
    return key + part;
}

void AppIconLookThumbnailCache::put(const std::string& key, std::vector<QImage> thumbnails, QVariant value) {
    _thumbnails.insert_or_assign(key, std::move(thumbnails));
    _values.insert_or_assign(key, std::move(value));
    notifyListeners();
}

// The pointer leads into the map: it dangles once release or clear erases the key, and a put on
// the same key changes the vector behind it.
const std::vector<QImage>* AppIconLookThumbnailCache::thumbnails(const std::string& key) const {
    const auto found = _thumbnails.find(key);
    return found == _thumbnails.end() ? nullptr : &found->second;
}

void AppIconLookThumbnailCache::release(const std::string& owner) {
    std::string prefix = owner;
    prefix.push_back('\0');
    // Two separate statements, since joining the calls with || would skip the second map whenever
    // the first had a match.
    const bool values = erasePrefixed(_values, prefix);
    const bool thumbnails = erasePrefixed(_thumbnails, prefix);
    if (values || thumbnails) notifyListeners();
}

void AppIconLookThumbnailCache::clear() {
    if (_thumbnails.empty()) return;
    _thumbnails.clear();
    _values.clear();
    notifyListeners();
}

}  // namespace vd
