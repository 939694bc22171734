/*
 * Converts a style combination between its catalog JSON row and a typed recipe. Reading checks the
 * identity, then the swatch count, then the heading and body fonts, and gives up at the first that
 * fails; the remaining members are optional. Role colours go through the palette functions, and
 * the closing members through the shared recipe helpers.
 */
#include "services/catalog/style_combo_recipe.h"

#include "services/catalog/catalog_font_role.h"
#include "services/catalog/catalog_read.h"

#include <nlohmann/json.hpp>

namespace vd {
namespace {

constexpr size_t kMinSwatches = 4;
constexpr size_t kMaxSwatches = 6;

// Drops unreadable elements one by one, unlike the palette reader, which gives up the whole list,
// and makes the rest opaque.
std::vector<uint32_t> readSwatches(const Json& value) {
    std::vector<uint32_t> swatches;
    if (!value.is_array()) return swatches;
    for (const Json& element : value)
        if (const std::optional<uint32_t> color = catalogColor(element)) swatches.push_back(*color | 0xFF000000u);
    // Cut after the unreadable ones are gone, so eight entries with one bad colour leave seven, of
    // which the first six stay.
    if (swatches.size() > kMaxSwatches) swatches.resize(kMaxSwatches);
    return swatches;
}

}  // namespace

Json StyleComboRecipe::toJson() const {
    Json json = Json::object();
    putRecipeIdentity(json, id, name);
    Json hex = Json::array();
    for (const uint32_t color : swatches) hex.push_back(catalogColorToHex(color));
    json["swatches"] = std::move(hex);
    if (!roles.empty()) json["roles"] = paletteRolesJson(roles);
    Json fonts = Json::object();
    fonts["heading"] = heading.toJson();
    if (subheading) fonts["subheading"] = subheading->toJson();
    fonts["body"] = body.toJson();
    json["fonts"] = std::move(fonts);
    // The object is written when at least one sample is set, so a combination without samples gets
    // no empty sampleText.
    if (sampleHeading || sampleBody) {
        Json samples = Json::object();
        if (sampleHeading) samples["heading"] = *sampleHeading;
        if (sampleBody) samples["body"] = *sampleBody;
        json["sampleText"] = std::move(samples);
    }
    putTagsRegionsRev(json, tags, regions, rev);
    return json;
}

std::optional<StyleComboRecipe> StyleComboRecipe::fromJson(const Json& row) {
    auto identity = readRecipeIdentity(row);
    if (!identity) return std::nullopt;
    std::vector<uint32_t> swatches = readSwatches(catalogMember(row, "swatches"));
    // Counts readable colours, not entries: five entries with two unreadable ones leave three, and
    // the row is refused.
    if (swatches.size() < kMinSwatches) return std::nullopt;
    const Json& fonts = catalogMember(row, "fonts");
    std::optional<StyleFontRole> heading = readCatalogFontRole(catalogMember(fonts, "heading"));
    std::optional<StyleFontRole> body = readCatalogFontRole(catalogMember(fonts, "body"));
    if (!heading || !body) return std::nullopt;
    // Positional initialisation: the values must follow the field order of StyleComboRecipe, with
    // the subheading between heading and body. It may be empty without refusing the row.
    StyleComboRecipe recipe{std::move(identity->first),
                            std::move(identity->second),
                            std::move(swatches),
                            readPaletteRoles(catalogMember(row, "roles")),
                            std::move(*heading),
                            readCatalogFontRole(catalogMember(fonts, "subheading")),
                            std::move(*body)};
    const Json& samples = catalogMember(row, "sampleText");
    recipe.sampleHeading = catalogString(catalogMember(samples, "heading"));
    recipe.sampleBody = catalogString(catalogMember(samples, "body"));
    recipe.tags = RecipeTags::read(row);
    recipe.regions = readTemplateRegions(catalogMember(row, "regions"));
    recipe.rev = catalogInt(catalogMember(row, "rev")).value_or(0);
    return recipe;
}

}  // namespace vd
