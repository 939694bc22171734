/*
 * Keeps snapshots in a list ordered by use, with a map from key to list node, all under one mutex.
 * A hit in get moves its node to the back, and store appends there and evicts from the front.
 * clear empties both and raises the generation, which putIfCurrent compares to refuse pictures
 * begun before the clear. The shared instance also clears itself when either live-edit cache
 * notifies.
 */
#include "engine/image/backdrop/backdrop_snapshot_cache.h"

#include "framework/notify/listenable.h"
#include "engine/image/live_edits/live_deform_patch_cache.h"
#include "engine/image/live_edits/live_image_replace_cache.h"

#include <QImage>

#include <cmath>
#include <cstdio>
#include <functional>

namespace vd {
namespace {

std::int64_t bytesOf(const QImage& image) {
    // Counts four bytes a pixel from the dimensions, whatever the image's real format; widening
    // before the product avoids int overflow on large pictures.
    return std::int64_t(image.width()) * std::int64_t(image.height()) * 4;
}

// Folds in the object addresses one after another, so painting order counts as well as membership.
// A collision is harmless because get compares the full list.
std::size_t identityHash(const SnapshotIdentities& identities) {
    std::size_t hash = 0x9E3779B97F4A7C15ull;
    for (const std::shared_ptr<const void>& identity : identities)
        hash = (hash ^ std::hash<const void*>{}(identity.get())) * 0x100000001B3ull;
    return hash;
}

}  // namespace

BackdropSnapshotCache& BackdropSnapshotCache::instance() {
    static BackdropSnapshotCache cache;
    // These statics are built after the cache and so destroyed before it, which means neither
    // listener can outlive the cache it clears.
    static const Subscription replaced = cache.clearOn(LiveImageReplaceCache::instance());
    static const Subscription deformed = cache.clearOn(LiveDeformPatchCache::instance());
    return cache;
}

std::string BackdropSnapshotCache::keyFor(QSizeF size, const SnapshotIdentities& identities, std::string_view tag,
                                          double scale) {
    const auto side = [](double v) { return std::isfinite(v) ? static_cast<long long>(std::ceil(v)) : 0LL; };
    std::string key = std::to_string(side(size.width())) + "x" + std::to_string(side(size.height()));
    if (scale != 1) {
        char text[48];
        std::snprintf(text, sizeof text, "@%.3f", scale);
        key += text;
    }
    if (!tag.empty()) key.append("|").append(tag);
    char hash[24];
    std::snprintf(hash, sizeof hash, "|%zx", identityHash(identities));
    return key + hash;
}

ImagePtr BackdropSnapshotCache::get(const std::string& key, const SnapshotIdentities& identities) {
    const MutexLock lock(_mutex);
    const auto found = _entries.find(key);
    if (found == _entries.end() || found->second->identities != identities) return nullptr;
    // Splicing moves the node without copying it or invalidating iterators, so the one kept in the
    // map stays good.
    _order.splice(_order.end(), _order, found->second);
    return found->second->image;
}

void BackdropSnapshotCache::put(const std::string& key, SnapshotIdentities identities, ImagePtr image) {
    const MutexLock lock(_mutex);
    store(key, std::move(identities), std::move(image));
}

void BackdropSnapshotCache::putIfCurrent(const std::string& key, SnapshotIdentities identities, ImagePtr image,
                                         std::uint64_t generation) {
    const MutexLock lock(_mutex);
    // Comparison and store share one lock, so no clear can slip in between them.
    if (generation == _generation) store(key, std::move(identities), std::move(image));
}

std::uint64_t BackdropSnapshotCache::generation() const {
    const MutexLock lock(_mutex);
    return _generation;
}

std::int64_t BackdropSnapshotCache::totalBytes() const {
    const MutexLock lock(_mutex);
    return _totalBytes;
}

std::size_t BackdropSnapshotCache::size() const {
    const MutexLock lock(_mutex);
    return _entries.size();
}

void BackdropSnapshotCache::store(const std::string& key, SnapshotIdentities identities, ImagePtr image) {
    if (!image) return;
    // The old entry must go first: emplace does not overwrite an existing key, and its bytes would
    // stay in the total.
    if (const auto found = _entries.find(key); found != _entries.end()) evict(found->second);
    const std::int64_t bytes = bytesOf(*image);
    _order.push_back(Entry{key, std::move(identities), std::move(image), bytes});
    _entries.emplace(key, std::prev(_order.end()));
    // With pictures of 80 MiB, a third brings the total to 240 MiB and the oldest is evicted,
    // leaving 160. Two of 150 MiB both stay, although they exceed the budget.
    _totalBytes += bytes;
    while (_totalBytes > kBudgetBytes && _order.size() > 2) evict(_order.begin());
}

void BackdropSnapshotCache::clear() {
    // Declared outside the locked block so that the pictures are freed after the mutex is
    // released. Listeners are notified outside it too, so they may call back into the cache.
    Order dropped;
    {
        const MutexLock lock(_mutex);
        _entries.clear();
        dropped.swap(_order);
        _totalBytes = 0;
        ++_generation;
    }
    notifyListeners();
}

Subscription BackdropSnapshotCache::clearOn(Listenable& source) {
    // The listener holds a plain pointer to this cache, so the subscription must not outlive it.
    return source.addListener([this] { clear(); });
}

void BackdropSnapshotCache::evict(Order::iterator entry) {
    // The key is stored in the list node, so the map entry has to be erased before the node.
    _totalBytes -= entry->bytes;
    _entries.erase(entry->key);
    _order.erase(entry);
}

}  // namespace vd
