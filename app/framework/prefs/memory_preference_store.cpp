/*
 * Looks preferences up in an ordered map, so keys() lists them in ascending order and load() hands
 * back a copy with its stored alternative intact.
 */
#include "framework/prefs/memory_preference_store.h"

namespace vd {

std::vector<std::string> MemoryPreferenceStore::keys() const {
    std::vector<std::string> result;
    result.reserve(_values.size());
    for (const auto& [key, value] : _values) result.push_back(key);
    return result;
}

std::optional<PreferenceValue> MemoryPreferenceStore::load(const std::string& key) const {
    auto found = _values.find(key);
    return found == _values.end() ? std::nullopt : std::optional<PreferenceValue>(found->second);
}

}  // namespace vd
