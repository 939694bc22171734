// Credits that travel with a downloaded online-library asset: its id, display name and authors.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct PolyHavenAttribution {
    std::string assetId;
    std::string name;
    std::vector<std::string> authors;

    bool operator==(const PolyHavenAttribution&) const = default;
    size_t hash() const;

    Json toJson() const;
    // None unless "assetId" is non-empty text; "name" defaults to the id (it must be text when
    // present); "authors" keeps the text items of a list.
    static std::optional<PolyHavenAttribution> fromJson(const Json& json);
};

}  // namespace vd
