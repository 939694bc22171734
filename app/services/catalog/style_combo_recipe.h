// A style combination of the design catalog: four to six swatches, role colours, the fonts of
// its text roles and sample texts.
#pragma once

#include "framework/values/json.h"
#include "services/catalog/palette_recipe.h"
#include "services/catalog/recipe_common.h"
#include "services/studio/style_font_role.h"

#include <optional>
#include <string>
#include <vector>

namespace vd {

struct StyleComboRecipe {
    std::string id;
    std::string name;
    std::vector<uint32_t> swatches{};  // four to six, opaque
    PaletteRoleColors roles{};
    StyleFontRole heading;
    std::optional<StyleFontRole> subheading{};
    StyleFontRole body;
    std::optional<std::string> sampleHeading{};
    std::optional<std::string> sampleBody{};
    RecipeTags tags{};
    std::vector<std::string> regions{};
    int64_t rev = 0;

    bool operator==(const StyleComboRecipe& other) const = default;
    Json toJson() const;
    static std::optional<StyleComboRecipe> fromJson(const Json& row);
};

}  // namespace vd
