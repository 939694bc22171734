/*
 * Converts a font set between its catalog JSON row and a typed recipe, using the identity, tag,
 * region and revision helpers that the recipes share.
 */
#include "services/catalog/font_set_recipe.h"

#include "services/catalog/catalog_font_role.h"
#include "services/catalog/catalog_read.h"

#include <nlohmann/json.hpp>

namespace vd {

Json FontSetRecipe::toJson() const {
    Json json = Json::object();
    putRecipeIdentity(json, id, name);
    json["heading"] = heading.toJson();
    if (subheading) json["subheading"] = subheading->toJson();
    json["body"] = body.toJson();
    putTagsRegionsRev(json, tags, regions, rev);
    return json;
}

// Refuses the row when the id, name, heading or body can't be read. A missing or unreadable
// subheading is no reason to refuse: it stays unset and toJson leaves it out.
std::optional<FontSetRecipe> FontSetRecipe::fromJson(const Json& row) {
    auto identity = readRecipeIdentity(row);
    std::optional<StyleFontRole> heading = readCatalogFontRole(catalogMember(row, "heading"));
    std::optional<StyleFontRole> body = readCatalogFontRole(catalogMember(row, "body"));
    if (!identity || !heading || !body) return std::nullopt;
    FontSetRecipe recipe{std::move(identity->first), std::move(identity->second), std::move(*heading),
                         readCatalogFontRole(catalogMember(row, "subheading")), std::move(*body)};
    recipe.tags = RecipeTags::read(row);
    recipe.regions = readTemplateRegions(catalogMember(row, "regions"));
    // A row without a readable revision gets 0, the value that putTagsRegionsRev doesn't write.
    recipe.rev = catalogInt(catalogMember(row, "rev")).value_or(0);
    return recipe;
}

}  // namespace vd
