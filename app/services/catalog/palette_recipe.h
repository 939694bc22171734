// A palette of the design catalog: colours by role, extra colours and opaque swatches.
#pragma once

#include "framework/values/json.h"
#include "services/catalog/recipe_common.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vd {

// The writing order.
enum class PaletteRole : uint8_t { background, ink, primary, secondary, accent, decorative };

using PaletteRoleColors = std::map<PaletteRole, uint32_t>;

// The members of an object whose keys are exactly role names and whose values are catalog
// colours (alpha as written).
PaletteRoleColors readPaletteRoles(const Json& value);
// One member per set role, in role order, as catalog hex text.
Json paletteRolesJson(const PaletteRoleColors& roles);

struct PaletteRecipe {
    std::string id;
    std::string name;
    RecipeTags tags{};
    PaletteRoleColors roles{};  // always holds background and primary
    std::vector<uint32_t> extras{};
    std::vector<uint32_t> swatches{};  // opaque
    int64_t rev = 0;

    bool operator==(const PaletteRecipe& other) const = default;
    Json toJson() const;
    static std::optional<PaletteRecipe> fromJson(const Json& row);
};

}  // namespace vd
