#include "framework/channels/encodable_value.h"

#include <algorithm>

namespace vd {

EncodableMap::EncodableMap(std::initializer_list<Entry> entries) {
    for (const auto& entry : entries) set(entry.first, entry.second);
}

const EncodableValue* EncodableMap::find(const EncodableValue& key) const {
    const auto it = std::find_if(_entries.begin(), _entries.end(),
                                 [&key](const Entry& entry) { return entry.first == key; });
    return it == _entries.end() ? nullptr : &it->second;
}

void EncodableMap::set(EncodableValue key, EncodableValue value) {
    for (auto& entry : _entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    _entries.emplace_back(std::move(key), std::move(value));
}

bool EncodableMap::operator==(const EncodableMap& other) const {
    if (_entries.size() != other._entries.size()) return false;
    return std::all_of(_entries.begin(), _entries.end(), [&other](const Entry& entry) {
        const EncodableValue* theirs = other.find(entry.first);
        return theirs && *theirs == entry.second;
    });
}

}  // namespace vd
