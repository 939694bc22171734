// The read-only design catalog that ships with the application: font families, typography
// recipes, palettes, text styles, font sets and style combinations, each from its asset file
// under "catalog/". Start-up starts the one load; whatever reads the catalog awaits
// ensureLoaded first, and afterwards reads it synchronously on the UI thread.
#pragma once

#include "framework/async/task.h"
#include "services/catalog/font_family_meta.h"
#include "services/catalog/font_set_recipe.h"
#include "services/catalog/palette_recipe.h"
#include "services/catalog/style_combo_recipe.h"
#include "services/catalog/text_style_preset.h"
#include "services/catalog/typography_recipe.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace vd {

struct CatalogSections {
    std::vector<FontFamilyMeta> fonts{};
    std::vector<TypographyRecipe> typographyRecipes{};
    std::vector<PaletteRecipe> palettes{};
    std::vector<TextStylePreset> textStyles{};
    std::vector<FontSetRecipe> fontSets{};
    std::vector<StyleComboRecipe> styleCombos{};
};

// The asset files, relative to the assets folder, in reading order.
inline constexpr const char* kCatalogFontsAsset = "catalog/fonts.json";
inline constexpr const char* kCatalogTypographyAsset = "catalog/typography_recipes.json";
inline constexpr const char* kCatalogPalettesAsset = "catalog/palettes.json";
inline constexpr const char* kCatalogTextStylesAsset = "catalog/text_styles.json";
inline constexpr const char* kCatalogFontSetsAsset = "catalog/font_sets.json";
inline constexpr const char* kCatalogStyleCombosAsset = "catalog/style_combos.json";

class DesignCatalog {
  public:
    // Reads an asset file's bytes on a worker thread; throws when it cannot.
    using AssetReader = std::function<QByteArray(const QString& relativePath)>;

    // The first call reads the six files at once off the UI thread and installs what they hold;
    // every call completes once that is done, so each file is read once per process. A file
    // that cannot be read or decoded leaves its section empty (logged).
    static Task<void> ensureLoaded();
    static bool isLoaded();

    // Empty before the load; in file order.
    static const std::vector<FontFamilyMeta>& fonts();
    static const std::vector<TypographyRecipe>& typographyRecipes();
    static const std::vector<PaletteRecipe>& palettes();
    static const std::vector<TextStylePreset>& textStyles();
    static const std::vector<FontSetRecipe>& fontSets();
    static const std::vector<StyleComboRecipe>& styleCombos();

    // The record with that id; null when there is none.
    static const FontFamilyMeta* fontById(const std::string& id);
    static const TypographyRecipe* typographyRecipeById(const std::string& id);
    static const PaletteRecipe* paletteById(const std::string& id);
    static const FontSetRecipe* fontSetById(const std::string& id);
    static const StyleComboRecipe* styleComboById(const std::string& id);

    // The sections as the last install that was the shipped seed left them.
    static const CatalogSections& bundledSeed();

    // Replaces the live sections and their indexes; also keeps them as the seed when asked.
    static void install(CatalogSections sections, bool asBundledSeed = true);

    // Back to not loaded, reading through `reader` (the assets folder when empty) next time.
    static void resetForTest(AssetReader reader = {});
};

// For tests of what reads the catalog: loads the shipped catalog and waits for it.
void loadDesignCatalogForTest();

}  // namespace vd
