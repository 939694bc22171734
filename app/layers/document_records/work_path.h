// The document's work path: the paths the pen tools draw before they become a layer.
#pragma once

#include "core/geometry/vector_path.h"
#include "framework/values/json.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace vd {

struct WorkPath {
    std::vector<VectorPath> subpaths{};

    // True when every subpath has fewer than two anchors.
    bool isEmpty() const;
    bool isNotEmpty() const { return !isEmpty(); }

    bool operator==(const WorkPath& other) const = default;
    size_t hash() const;

    // {"subpaths": [...]}, every subpath written.
    Json toJson() const;
    // None unless a map with a "subpaths" list; unreadable subpaths are skipped; none when
    // what is left is empty.
    static std::optional<WorkPath> fromJson(const Json& value);
};

}  // namespace vd
