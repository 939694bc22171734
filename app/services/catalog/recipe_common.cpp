/*
 * Reads and writes the JSON members that the catalog recipes have in common, so that they treat
 * absent values alike: empty lists and a zero revision are not written.
 */
#include "services/catalog/recipe_common.h"

#include "services/catalog/catalog_read.h"

#include <nlohmann/json.hpp>

namespace vd {

RecipeTags RecipeTags::read(const Json& row) {
    // The braces fill the fields by position, so this order must follow the declaration: tags,
    // industries, moods.
    return {catalogStringList(catalogMember(row, "tags")), catalogStringList(catalogMember(row, "industries")),
            catalogStringList(catalogMember(row, "moods"))};
}

// Gives both strings or nothing, so a caller needs one check before it moves them into its recipe.
std::optional<std::pair<std::string, std::string>> readRecipeIdentity(const Json& row) {
    std::optional<std::string> id = catalogString(catalogMember(row, "id"));
    std::optional<std::string> name = catalogString(catalogMember(row, "name"));
    if (!id || !name) return std::nullopt;
    return std::pair{std::move(*id), std::move(*name)};
}

void putNonEmpty(Json& json, const char* key, const std::vector<std::string>& list) {
    if (!list.empty()) json[key] = list;
}

void RecipeTags::putTagsIndustriesMoods(Json& json) const {
    putNonEmpty(json, "tags", tags);
    putNonEmpty(json, "industries", industries);
    putNonEmpty(json, "moods", moods);
}

void RecipeTags::putTagsMoodsIndustries(Json& json) const {
    putNonEmpty(json, "tags", tags);
    putNonEmpty(json, "moods", moods);
    putNonEmpty(json, "industries", industries);
}

void putRecipeIdentity(Json& json, const std::string& id, const std::string& name) {
    json["id"] = id;
    json["name"] = name;
}

// Leaving out revision 0 loses nothing, because the recipes' fromJson methods read a missing
// revision as 0.
void putTagsRegionsRev(Json& json, const RecipeTags& tags, const std::vector<std::string>& regions, int64_t rev) {
    tags.putTagsMoodsIndustries(json);
    putNonEmpty(json, "regions", regions);
    if (rev != 0) json["rev"] = rev;
}

}  // namespace vd
