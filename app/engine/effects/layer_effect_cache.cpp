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

const LayerEffectCache::Entry* LayerEffectCache::touch(const std::string& passKey) {
    const auto found = _entries.find(passKey);
    if (found == _entries.end()) return nullptr;
    _order.splice(_order.end(), _order, found->second.second);
    return &found->second.first;
}

void LayerEffectCache::remove(
    std::unordered_map<std::string, std::pair<Entry, std::list<std::string>::iterator>>::iterator found) {
    _bytes -= found->second.first.bytes;
    _order.erase(found->second.second);
    _entries.erase(found);
}

void LayerEffectCache::put(const std::string& passKey, QImage image, QPointF offset) {
    if (const auto found = _entries.find(passKey); found != _entries.end()) remove(found);
    const std::int64_t bytes = std::int64_t(image.width()) * image.height() * 4;
    _order.push_back(passKey);
    _entries.emplace(passKey, std::make_pair(Entry{std::move(image), bytes, offset}, std::prev(_order.end())));
    _bytes += bytes;
    evictUntilWithinBudget();
    notifyListeners();
}

void LayerEffectCache::evictUntilWithinBudget() {
    while (_bytes > kByteBudget && !_order.empty()) remove(_entries.find(_order.front()));
}

void LayerEffectCache::invalidateLayer(const std::string& layerId) {
    ++_generations[layerId];
    const std::string prefix = layerId + "|c|";
    std::vector<std::string> keys;
    for (const auto& [key, value] : _entries)
        if (key.starts_with(prefix)) keys.push_back(key);
    for (const std::string& key : keys) remove(_entries.find(key));
    if (!keys.empty()) notifyListeners();
}

void LayerEffectCache::clear() {
    ++_clears;
    _generations.clear();
    _entries.clear();
    _order.clear();
    _bytes = 0;
    notifyListeners();
}

std::string LayerEffectCache::generationTag(const std::string& layerId) const {
    const auto found = _generations.find(layerId);
    return std::to_string(_clears) + "." + std::to_string(found == _generations.end() ? 0 : found->second);
}

}  // namespace vd
