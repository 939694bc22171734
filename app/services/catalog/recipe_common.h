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
    // Writes the non-empty lists as palettes and typography recipes order them.
    void putTagsIndustriesMoods(Json& json) const;
    // Writes the non-empty lists as font sets and style combinations order them.
    void putTagsMoodsIndustries(Json& json) const;
};

// The row's id and name when both pass catalogString.
std::optional<std::pair<std::string, std::string>> readRecipeIdentity(const Json& row);

// Puts the list under key unless it is empty.
void putNonEmpty(Json& json, const char* key, const std::vector<std::string>& list);

// Writes a recipe's id and name.
void putRecipeIdentity(Json& json, const std::string& id, const std::string& name);

// Writes the tags, the regions and the revision (when not 0) that end font sets and style combinations.
void putTagsRegionsRev(Json& json, const RecipeTags& tags, const std::vector<std::string>& regions, int64_t rev);

}  // namespace vd
