/*
 * Converts palettes between catalog JSON rows and colours held as 32-bit numbers with alpha in the
 * top byte. One name table serves reading and writing of the roles, and both functions for it are
 * also used by style combinations. Bad input is treated by group: an unreadable role or extra is
 * left out singly, while one unreadable swatch empties the whole swatch list.
 */
#include "services/catalog/palette_recipe.h"

#include "services/catalog/catalog_read.h"

#include <nlohmann/json.hpp>

#include <array>

namespace vd {
namespace {

// Indexed by the numeric value of PaletteRole, so names and enum values must stay in the same
// order; ink is 1 in both.
constexpr std::array kPaletteRoleNames{"background", "ink", "primary", "secondary", "accent", "decorative"};

Json hexList(const std::vector<uint32_t>& colors) {
    Json list = Json::array();
    for (const uint32_t color : colors) list.push_back(catalogColorToHex(color));
    return list;
}

// Every element when all are colours, forced opaque; empty otherwise.
std::vector<uint32_t> readAllOrNoSwatches(const Json& value) {
    std::vector<uint32_t> swatches;
    if (!value.is_array() || value.empty()) return swatches;
    for (const Json& element : value) {
        const std::optional<uint32_t> color = catalogColor(element);
        if (!color) return {};
        // Setting the top byte makes the swatch opaque: 0x80112233 becomes 0xFF112233.
        swatches.push_back(*color | 0xFF000000u);
    }
    return swatches;
}

}  // namespace

// Requires no role itself, because style combinations may have none; PaletteRecipe::fromJson
// checks for the two it needs.
PaletteRoleColors readPaletteRoles(const Json& value) {
    PaletteRoleColors roles;
    if (!value.is_object()) return roles;
    for (size_t i = 0; i < kPaletteRoleNames.size(); ++i)
        if (const std::optional<uint32_t> color = catalogColor(catalogMember(value, kPaletteRoleNames[i])))
            roles[static_cast<PaletteRole>(i)] = *color;
    return roles;
}

Json paletteRolesJson(const PaletteRoleColors& roles) {
    Json json = Json::object();
    for (const auto& [role, color] : roles)
        json[kPaletteRoleNames[static_cast<size_t>(role)]] = catalogColorToHex(color);
    return json;
}

Json PaletteRecipe::toJson() const {
    Json json = Json::object();
    putRecipeIdentity(json, id, name);
    tags.putTagsIndustriesMoods(json);
    json["roles"] = paletteRolesJson(roles);
    if (!extras.empty()) json["extras"] = hexList(extras);
    if (!swatches.empty()) json["swatches"] = hexList(swatches);
    if (rev != 0) json["rev"] = rev;
    return json;
}

std::optional<PaletteRecipe> PaletteRecipe::fromJson(const Json& row) {
    auto identity = readRecipeIdentity(row);
    if (!identity) return std::nullopt;
    PaletteRecipe recipe{std::move(identity->first), std::move(identity->second)};
    recipe.roles = readPaletteRoles(catalogMember(row, "roles"));
    // An unreadable background or primary was left out by readPaletteRoles, so it refuses the
    // palette just as a missing one does.
    if (!recipe.roles.contains(PaletteRole::background) || !recipe.roles.contains(PaletteRole::primary))
        return std::nullopt;
    const Json& extras = catalogMember(row, "extras");
    if (extras.is_array())
        for (const Json& element : extras)
            if (const std::optional<uint32_t> color = catalogColor(element)) recipe.extras.push_back(*color);
    recipe.swatches = readAllOrNoSwatches(catalogMember(row, "swatches"));
    recipe.tags = RecipeTags::read(row);
    recipe.rev = catalogInt(catalogMember(row, "rev")).value_or(0);
    return recipe;
}

}  // namespace vd
