/*
 * Keeps recently used images in a list ordered from newest to oldest use, bounded by bytes and by
 * entry count. A hit moves its entry to the front, a miss calls make and stores the result, and
 * eviction takes from the back; one mutex guards the list and its byte total.
 */
#include "engine/image/layer_cache/graded_image_cache.h"

namespace vd {

namespace {

std::int64_t bytesOf(const QImage& image) {
    return std::int64_t(image.sizeInBytes());
}

}  // namespace

GradedImageCache& GradedImageCache::instance() {
    static GradedImageCache cache;
    return cache;
}

ImagePtr GradedImageCache::imageFor(const GradedImageKey& key, const std::function<QImage()>& make) {
    {
        MutexLock lock(_mutex);
        for (auto entry = _entries.begin(); entry != _entries.end(); ++entry)
            if (entry->first == key) {
                _entries.splice(_entries.begin(), _entries, entry);
                return entry->second;
            }
    }
    // Runs without the lock, so a slow make does not hold up other callers.
    auto made = std::make_shared<const QImage>(make());
    if (std::int64_t(made->width()) * made->height() > kMaxKeptPixels) return made;
    MutexLock lock(_mutex);
    keep(key, made);
    return made;
}

// The caller must hold _mutex.
void GradedImageCache::keep(const GradedImageKey& key, const ImagePtr& image) {
    _entries.emplace_front(key, image);
    _bytes += bytesOf(*image);
    // The newest entry stays even when it alone exceeds the byte budget.
    while ((_bytes > kByteBudget || _entries.size() > kMaxEntries) && _entries.size() > 1) {
        _bytes -= bytesOf(*_entries.back().second);
        _entries.pop_back();
    }
}

void GradedImageCache::clear() {
    MutexLock lock(_mutex);
    _entries.clear();
    _bytes = 0;
}

std::int64_t GradedImageCache::totalBytes() const {
    MutexLock lock(_mutex);
    return _bytes;
}

std::size_t GradedImageCache::size() const {
    MutexLock lock(_mutex);
    return _entries.size();
}

std::int64_t gradedImageIdentity(const QImage* image) {
    return image && !image->isNull() ? image->cacheKey() : 0;
}

}  // namespace vd
