/*
 * Keeps one entry per layer in a map, where a second put for a layer replaces the first and tells
 * the listeners.
 */
#include "engine/image/registries/floating_selection_cache.h"

namespace vd {

FloatingSelectionCache& FloatingSelectionCache::instance() {
    static FloatingSelectionCache cache;
    return cache;
}

void FloatingSelectionCache::put(const std::string& layerId, FloatingSelectionEntry entry) {
    _entries.insert_or_assign(layerId, std::move(entry));
    notifyListeners();
}

// The pointer reaches into the map, so it must not be kept past a clearLayer or clear.
const FloatingSelectionEntry* FloatingSelectionCache::get(const std::string& layerId) const {
    const auto found = _entries.find(layerId);
    return found == _entries.end() ? nullptr : &found->second;
}

void FloatingSelectionCache::clearLayer(const std::string& layerId) {
    _entries.erase(layerId);
}

void FloatingSelectionCache::clear() {
    if (_entries.empty()) return;
    _entries.clear();
    notifyListeners();
}

}  // namespace vd
