/*
 * Converts theme ids to their stored names and back, with one switch as the source for both
 * directions.
 */
#include "core/theme/app_theme_id.h"

namespace vd {

std::string_view appThemeIdName(AppThemeId id) {
    switch (id) {
        case AppThemeId::dark:
            return "dark";
        case AppThemeId::midnight:
            return "midnight";
        case AppThemeId::espresso:
            return "espresso";
        case AppThemeId::classicDark:
            return "classicDark";
        case AppThemeId::sepia:
            return "sepia";
        case AppThemeId::light:
            return "light";
        case AppThemeId::indigo:
            return "indigo";
        case AppThemeId::carbon:
            return "carbon";
        case AppThemeId::paleSlate:
            return "paleSlate";
    }
    // Reached only by a value outside the enum, which falls back to dark.
    return "dark";
}

// Case matters: "Dark" gives none, so the caller picks the default.
std::optional<AppThemeId> appThemeIdFromName(std::string_view name) {
    for (AppThemeId id : kAllAppThemeIds)
        if (appThemeIdName(id) == name) return id;
    return std::nullopt;
}

}  // namespace vd
