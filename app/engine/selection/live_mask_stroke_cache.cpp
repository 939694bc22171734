/*
 * Collects brush stroke groups under string keys and notifies listeners after each addition, and
 * after a removal only if there was something to remove.
 */
#include "engine/selection/live_mask_stroke_cache.h"

namespace vd {

// The prefix keeps a channel's strokes apart from those of a layer with the same id.
std::string channelStrokeKey(const std::string& channelId) { return "__channel__" + channelId; }

LiveMaskStrokeCache& LiveMaskStrokeCache::instance() {
    static LiveMaskStrokeCache* cache = new LiveMaskStrokeCache();  // lives as long as the process
    return *cache;
}

void LiveMaskStrokeCache::add(const std::string& key, LiveMaskStrokeGroup group) {
    _strokes[key].push_back(std::move(group));
    ++_counters[key];
    notifyListeners();
}

void LiveMaskStrokeCache::clearLayer(const std::string& key) {
    const auto found = _strokes.find(key);
    const bool had = found != _strokes.end() && !found->second.empty();
    if (found != _strokes.end()) _strokes.erase(found);
    _counters.erase(key);
    if (had) notifyListeners();
}

void LiveMaskStrokeCache::clear() {
    const bool any = !_strokes.empty();
    _strokes.clear();
    _counters.clear();
    if (any) notifyListeners();
}

// The pointer lasts until the key is cleared, but a later add may move the groups it holds.
const std::vector<LiveMaskStrokeGroup>* LiveMaskStrokeCache::strokes(const std::string& key) const {
    const auto found = _strokes.find(key);
    return found == _strokes.end() ? nullptr : &found->second;
}

}  // namespace vd
