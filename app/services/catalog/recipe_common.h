// The members every catalog recipe shares: id and name (required), the tag lists, the revision
// and the template regions, read and written alike by every recipe.
#pragma once

#include "framework/values/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct RecipeTags {
    std::vector<std::string> tags{};
    std::vector<std::string> industries{};
    std::vector<std::string> moods{};

    bool operator==(const RecipeTags& other) const = default;
    static RecipeTags read(const Json& row);
};

// The row's id and name when both pass catalogString.
std::optional<std::pair<std::string, std::string>> readRecipeIdentity(const Json& row);

// Puts the list under key unless it is empty.
void putNonEmpty(Json& json, const char* key, const std::vector<std::string>& list);

}  // namespace vd
