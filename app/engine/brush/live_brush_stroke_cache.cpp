/*
 * Keeps unbaked strokes by layer id in one shared instance; draw() appends to a layer's list and
 * tells the listeners.
 */
#include "engine/brush/live_brush_stroke_cache.h"

namespace vd {

LiveBrushStrokeCache& LiveBrushStrokeCache::instance() {
    static LiveBrushStrokeCache cache;
    return cache;
}

void LiveBrushStrokeCache::draw(const std::string& layerId, LiveStroke stroke) {
    _painted[layerId].push_back(std::move(stroke));
    notifyListeners();
}

bool LiveBrushStrokeCache::hasStroke(const std::string& layerId) const {
    // Uses find, since operator[] would add an empty entry for each layer asked about.
    const auto found = _painted.find(layerId);
    return found != _painted.end() && !found->second.empty();
}

void LiveBrushStrokeCache::end(const std::string& layerId) {
    // Unlike clear(), this does not notify the listeners.
    _painted.erase(layerId);
    _baking.erase(layerId);
}

void LiveBrushStrokeCache::clear() {
    if (_painted.empty() && _baking.empty()) return;
    _painted.clear();
    _baking.clear();
    notifyListeners();
}

}  // namespace vd
