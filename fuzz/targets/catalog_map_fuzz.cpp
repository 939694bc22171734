// A design catalog file's value read by each of the six row readers, whatever it holds: the
// walk never crashes, keeps each id once, and every kept record writes JSON that reads back equal.
#include "framework/values/json_nesting.h"
#include "services/catalog/catalog_file.h"
#include "services/catalog/font_family_meta.h"
#include "services/catalog/font_set_recipe.h"
#include "services/catalog/palette_recipe.h"
#include "services/catalog/style_combo_recipe.h"
#include "services/catalog/text_style_preset.h"
#include "services/catalog/typography_recipe.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace {

// The value with the section's kind, so its rows are walked whatever kind it named.
template <typename T>
void decodeAs(const vd::Json& value, const char* kind) {
    vd::Json file = value;
    if (file.is_object()) file["kind"] = kind;
    const vd::CatalogFile<T> decoded = vd::decodeCatalogMap<T>(file, kind, T::fromJson);
    std::set<std::string> ids;
    for (const T& record : decoded.items) {
        if (!ids.insert(record.id).second) __builtin_trap();
        if (T::fromJson(record.toJson()) != record) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!vd::jsonNestingWithin(text, 64)) return 0;
    const vd::Json value = vd::Json::parse(text, nullptr, false);
    if (value.is_discarded()) return 0;
    decodeAs<vd::FontFamilyMeta>(value, "fonts");
    decodeAs<vd::TypographyRecipe>(value, "typographyRecipes");
    decodeAs<vd::PaletteRecipe>(value, "palettes");
    decodeAs<vd::TextStylePreset>(value, "textStyles");
    decodeAs<vd::FontSetRecipe>(value, "fontSets");
    decodeAs<vd::StyleComboRecipe>(value, "styleCombos");
    return 0;
}
