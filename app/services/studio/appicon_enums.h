// The small enumerations of the AppIcon studio, with the names JSON stores them by.
#pragma once

#include "core/geometry/app_icon_mask.h"

#include <array>
#include <optional>
#include <string_view>

namespace vd {

// The order of the values is tied to the name tables below, which are indexed by the value itself,
// so a new value has to be inserted at the same place in both. JSON stores the names, so
// reordering enum and table together leaves saved data readable, while renaming an entry makes the
// old name unknown to the readers.
enum class AppIconPlatform { ios, macos, android, web };
enum class AppIconCorner { topLeft, topRight, bottomLeft, bottomRight };
enum class AppIconBadgeStyle { ribbon, cornerFold };
enum class AppIconTileFinish { none, glass, liquidGlass, sheen, edgeLight };
enum class AppIconBackdropKind { theme, checker, fill, image };
enum class AppIconVibe {
    calm,
    bold,
    playful,
    premium,
    friendly,
    technical,
    warm,
    minimal,
    energetic,
    trustworthy,
    elegant,
    quirky
};
enum class AppIconVariant { light, dark };
enum class AppIconCategory {
    finance,
    health,
    fitness,
    productivity,
    education,
    social,
    music,
    photo,
    games,
    developer,
    travel,
    food,
    shopping,
    kids,
    news,
    utilities,
    other
};

// Has no general definition, so asking for the names of an enum without a table below fails to
// compile.
template <typename Enum>
struct StudioEnumNames;

// The array takes its length from the list, and nothing here compares that with the number of enum
// values; the two have to be kept equal by hand.
#define VD_STUDIO_ENUM_NAMES(Enum, ...)                                                     \
    template <>                                                                             \
    struct StudioEnumNames<Enum> {                                                          \
        static constexpr std::array names = std::to_array<std::string_view>({__VA_ARGS__}); \
    };

// The last table serves an enum declared in app_icon_mask.h, so a change there has to be matched
// here.
VD_STUDIO_ENUM_NAMES(AppIconPlatform, "ios", "macos", "android", "web")
VD_STUDIO_ENUM_NAMES(AppIconCorner, "topLeft", "topRight", "bottomLeft", "bottomRight")
VD_STUDIO_ENUM_NAMES(AppIconBadgeStyle, "ribbon", "cornerFold")
VD_STUDIO_ENUM_NAMES(AppIconTileFinish, "none", "glass", "liquidGlass", "sheen", "edgeLight")
VD_STUDIO_ENUM_NAMES(AppIconBackdropKind, "theme", "checker", "fill", "image")
VD_STUDIO_ENUM_NAMES(AppIconVibe, "calm", "bold", "playful", "premium", "friendly", "technical", "warm", "minimal",
                     "energetic", "trustworthy", "elegant", "quirky")
VD_STUDIO_ENUM_NAMES(AppIconVariant, "light", "dark")
VD_STUDIO_ENUM_NAMES(AppIconCategory, "finance", "health", "fitness", "productivity", "education", "social", "music",
                     "photo", "games", "developer", "travel", "food", "shopping", "kids", "news", "utilities", "other")
VD_STUDIO_ENUM_NAMES(AppIconMaskKind, "squircle", "circle", "roundedRect", "teardrop", "fullBleed")

#undef VD_STUDIO_ENUM_NAMES

// The value's name, as JSON writes it.
template <typename Enum>
constexpr std::string_view studioEnumName(Enum value) {
    // The index is not checked, so the value must be a declared one: AppIconCorner::bottomLeft is
    // 2 and gives "bottomLeft".
    return StudioEnumNames<Enum>::names[static_cast<size_t>(value)];
}

// The value named exactly `name`, or none.
template <typename Enum>
constexpr std::optional<Enum> studioEnumFromName(std::string_view name) {
    // The match includes case: "macos" is found at index 1 and gives AppIconPlatform::macos, while
    // "macOS" gives none and the caller picks the fallback.
    const auto& names = StudioEnumNames<Enum>::names;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

}  // namespace vd
