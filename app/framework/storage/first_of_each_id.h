// The entries of a stored library's list that read, each id once: the first wins. For .cpp files
// only (it needs the whole JSON header).
#pragma once

#include "framework/values/json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <vector>

namespace vd {

// list may be null or not a list: nothing then. read answers an entry or none.
template <typename T, typename Read>
std::vector<T> firstOfEachId(const Json* list, Read read) {
    std::vector<T> entries;
    if (!list || !list->is_array()) return entries;
    for (const Json& element : *list) {
        std::optional<T> entry = read(element);
        if (entry && std::none_of(entries.begin(), entries.end(), [&](const T& held) { return held.id == entry->id; }))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

// The member of an object, or null.
inline const Json* memberOf(const Json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

}  // namespace vd
