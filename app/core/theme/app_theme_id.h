// The nine themes a user can choose; the value's name is what the preference stores.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vd {

enum class AppThemeId { dark, midnight, espresso, classicDark, sepia, light, indigo, carbon, paleSlate };

// Declaration order.
inline constexpr std::array<AppThemeId, 9> kAllAppThemeIds = {
    AppThemeId::dark,  AppThemeId::midnight, AppThemeId::espresso, AppThemeId::classicDark, AppThemeId::sepia,
    AppThemeId::light, AppThemeId::indigo,   AppThemeId::carbon,   AppThemeId::paleSlate};

std::string_view appThemeIdName(AppThemeId id);

// The id whose name equals name exactly, or none.
std::optional<AppThemeId> appThemeIdFromName(std::string_view name);

}  // namespace vd
