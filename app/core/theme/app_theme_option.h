// The theme options in menu order: each binds a theme id to its label, icon and palette.
#pragma once

#include "core/theme/app_theme_id.h"
#include "core/theme/tessaryn_palette.h"

#include <span>
#include <string_view>

namespace vd {

// Family of the regular icon font whose code points the option icons address.
inline constexpr std::string_view kPhosphorRegularFamily = "PhosphorRegular";

struct AppThemeOption {
    AppThemeId id;
    std::string_view label;  // shown as written, never translated
    char32_t icon;           // code point in kPhosphorRegularFamily
    const TessarynPalette& palette;
};

// Dark, Midnight, Espresso, Classic Dark, Carbon, Indigo, Pale Slate, Sepia, Light.
std::span<const AppThemeOption> appThemeOptions();

// The first option with this id; the Dark option when none has it.
const AppThemeOption& appThemeOption(AppThemeId id);

}  // namespace vd
