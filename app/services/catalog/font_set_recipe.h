// A font set of the design catalog: the fonts of the heading, an optional subheading and body.
#pragma once

#include "framework/values/json.h"
#include "services/catalog/recipe_common.h"
#include "services/studio/style_font_role.h"

#include <optional>
#include <string>
#include <vector>

namespace vd {

struct FontSetRecipe {
    std::string id;
    std::string name;
    StyleFontRole heading;
    std::optional<StyleFontRole> subheading{};
    StyleFontRole body;
    RecipeTags tags{};
    std::vector<std::string> regions{};
    int64_t rev = 0;

    bool operator==(const FontSetRecipe& other) const = default;
    Json toJson() const;
    static std::optional<FontSetRecipe> fromJson(const Json& row);
};

}  // namespace vd
