/*
 * Holds painted pass images in a map beside a list of their keys by last use, both under one
 * mutex. Each map entry keeps the position of its key in the list, so using or dropping an image
 * needs no search there. Both ways of putting an image in share store, which replaces, counts
 * bytes and evicts. Listeners are told only after the lock is released, so they may call back into
 * the cache.
 */
#include "engine/effects/layer_effect_cache.h"

#include <vector>

namespace vd {

LayerEffectCache& LayerEffectCache::instance() {
    static LayerEffectCache cache;
    return cache;
}

std::string LayerEffectCache::passKey(const std::string& layerId, const std::string& key, int pass) {
    return layerId + "|c|" + key + "|p" + std::to_string(pass);
}

std::optional<LayerEffectCache::Entry> LayerEffectCache::touch(const std::string& passKey) {
    const MutexLock lock(_mutex);
    const auto found = _entries.find(passKey);
    if (found == _entries.end()) return std::nullopt;
    _order.splice(_order.end(), _order, found->second.second);
    return found->second.first;
}

void LayerEffectCache::remove(Entries::iterator found) {
    _bytes -= found->second.first.bytes;
    _order.erase(found->second.second);
    _entries.erase(found);
}

void LayerEffectCache::store(const std::string& passKey, QImage image, QPointF offset) {
    if (const auto found = _entries.find(passKey); found != _entries.end()) remove(found);
    // Counts four bytes a pixel, so 1000 by 500 is 2,000,000 bytes; taken before the image is
    // moved away.
    const std::int64_t bytes = std::int64_t(image.width()) * image.height() * 4;
    _order.push_back(passKey);
    _entries.emplace(passKey, std::make_pair(Entry{std::move(image), bytes, offset}, std::prev(_order.end())));
    _bytes += bytes;
    evictUntilWithinBudget();
}

void LayerEffectCache::put(const std::string& passKey, QImage image, QPointF offset) {
    {
        const MutexLock lock(_mutex);
        store(passKey, std::move(image), offset);
    }
    notifyListeners();
}

void LayerEffectCache::putIfCurrent(const std::string& passKey, QImage image, QPointF offset,
                                    const std::string& layerId, const std::string& generation) {
    const MutexLock lock(_mutex);
    // Compared and stored under one lock, so no invalidation can fall between.
    if (tagOf(layerId) == generation) store(passKey, std::move(image), offset);
}

// An image bigger than the whole budget goes too, as the loop runs on to an empty list.
void LayerEffectCache::evictUntilWithinBudget() {
    while (_bytes > kByteBudget && !_order.empty()) remove(_entries.find(_order.front()));
}

void LayerEffectCache::invalidateLayer(const std::string& layerId) {
    bool removed = false;
    {
        const MutexLock lock(_mutex);
        ++_generations[layerId];
        const std::string prefix = layerId + "|c|";
        // Keys are gathered first, since removing during the walk would invalidate its iterator.
        std::vector<std::string> keys;
        for (const auto& [key, value] : _entries)
            if (key.starts_with(prefix)) keys.push_back(key);
        for (const std::string& key : keys) remove(_entries.find(key));
        removed = !keys.empty();
    }
    if (removed) notifyListeners();
}

void LayerEffectCache::clear() {
    // Outlives the lock, so the images are freed without holding it.
    Entries dropped;
    {
        const MutexLock lock(_mutex);
        ++_clears;
        // The raised clear count keeps old tags from matching again: 0.3 becomes 1.0.
        _generations.clear();
        dropped.swap(_entries);
        _order.clear();
        _bytes = 0;
    }
    notifyListeners();
}

std::string LayerEffectCache::tagOf(const std::string& layerId) const {
    const auto found = _generations.find(layerId);
    return std::to_string(_clears) + "." + std::to_string(found == _generations.end() ? 0 : found->second);
}

std::string LayerEffectCache::generationTag(const std::string& layerId) const {
    const MutexLock lock(_mutex);
    return tagOf(layerId);
}

std::int64_t LayerEffectCache::bytes() const {
    const MutexLock lock(_mutex);
    return _bytes;
}

std::size_t LayerEffectCache::entryCount() const {
    const MutexLock lock(_mutex);
    return _entries.size();
}

}  // namespace vd
