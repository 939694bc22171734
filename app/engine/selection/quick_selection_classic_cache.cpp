/*
 * Holds finished entries and pending marks in two separate collections, with put moving a buffer
 * from pending to finished.
 */
#include "engine/selection/quick_selection_classic_cache.h"

namespace vd {

QuickSelectionClassicCache& QuickSelectionClassicCache::instance() {
    static QuickSelectionClassicCache* cache = new QuickSelectionClassicCache();  // lives as long as the process
    return *cache;
}

void QuickSelectionClassicCache::put(Buffer buffer, QuickSelectionClassicEntry entry) {
    // Without this a finished buffer would still report as pending.
    _pending.erase(buffer);
    _entries[buffer] = std::move(entry);
}

// Null when nothing is finished, even if the buffer is pending.
const QuickSelectionClassicEntry* QuickSelectionClassicCache::get(Buffer buffer) const {
    const auto found = _entries.find(buffer);
    return found == _entries.end() ? nullptr : &found->second;
}

void QuickSelectionClassicCache::clear() {
    _entries.clear();
    _pending.clear();
}

}  // namespace vd
