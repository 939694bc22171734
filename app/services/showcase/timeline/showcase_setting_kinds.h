// The small enumerations of the Showcase settings, with the names JSON stores them by.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vd {

enum class ShowcaseCameraMode { orbit, free };
enum class ShowcaseBackdropMode { studio, environment };
enum class ShowcaseBlurMode { focus, off, region };
enum class ShowcaseDecoyStyle { colourful, monochrome, dark, none };
enum class ShowcaseToneMapper { linear, filmic, aces, agx, pbrNeutral };
enum class ShowcasePropFamily { shapes, rocks, podiums, nature };
enum class ShowcasePropColour { mixed, single };
enum class ShowcaseSide { left, right };
enum class ShowcaseClipEnd { loop, hold };
// Which layers of an App icon screen a screen look paints in one pass. The home-screen painter's
// own layer enumeration lists the same values in another order: convert by name, never by index.
enum class ShowcaseScreenLayer { all, content, wallpaper };

template <typename Enum>
struct ShowcaseEnumNames;

#define VD_SHOWCASE_ENUM_NAMES(Enum, ...)                                                   \
    template <>                                                                             \
    struct ShowcaseEnumNames<Enum> {                                                        \
        static constexpr std::array names = std::to_array<std::string_view>({__VA_ARGS__}); \
    };

VD_SHOWCASE_ENUM_NAMES(ShowcaseCameraMode, "orbit", "free")
VD_SHOWCASE_ENUM_NAMES(ShowcaseBackdropMode, "studio", "environment")
VD_SHOWCASE_ENUM_NAMES(ShowcaseBlurMode, "focus", "off", "region")
VD_SHOWCASE_ENUM_NAMES(ShowcaseDecoyStyle, "colourful", "monochrome", "dark", "none")
VD_SHOWCASE_ENUM_NAMES(ShowcaseToneMapper, "linear", "filmic", "aces", "agx", "pbrNeutral")
VD_SHOWCASE_ENUM_NAMES(ShowcasePropFamily, "shapes", "rocks", "podiums", "nature")
VD_SHOWCASE_ENUM_NAMES(ShowcasePropColour, "mixed", "single")
VD_SHOWCASE_ENUM_NAMES(ShowcaseSide, "left", "right")
VD_SHOWCASE_ENUM_NAMES(ShowcaseClipEnd, "loop", "hold")
VD_SHOWCASE_ENUM_NAMES(ShowcaseScreenLayer, "all", "content", "wallpaper")

#undef VD_SHOWCASE_ENUM_NAMES

// The value's name, as JSON writes it.
template <typename Enum>
constexpr std::string_view showcaseEnumName(Enum value) {
    return ShowcaseEnumNames<Enum>::names[static_cast<size_t>(value)];
}

// The value named exactly `name`, or none.
template <typename Enum>
constexpr std::optional<Enum> showcaseEnumFromName(std::string_view name) {
    const auto& names = ShowcaseEnumNames<Enum>::names;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

}  // namespace vd
