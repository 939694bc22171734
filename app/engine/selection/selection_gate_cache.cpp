/*
 * Looks up one stored gate per layer id, returning a pointer into the map that lasts until that
 * entry is removed.
 */
#include "engine/selection/selection_gate_cache.h"

namespace vd {

SelectionGateCache& SelectionGateCache::instance() {
    static SelectionGateCache* cache = new SelectionGateCache();  // lives as long as the process
    return *cache;
}

const SelectionGateEntry* SelectionGateCache::get(const std::string& layerId) const {
    const auto found = _entries.find(layerId);
    return found == _entries.end() ? nullptr : &found->second;
}

}  // namespace vd
