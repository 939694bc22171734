/*
 * Translates inspector tabs to and from their names, and maps them to their simple-mode tab and
 * their tracks. The name lookup walks the tab list and compares names, so both directions rest on
 * one table.
 */
#include "state/showcase/ui_prefs/showcase_inspector_tab.h"

namespace vd {

namespace {

// Indexed by the enum's value, so order and count must match the enum: camera is 3 and finds the
// fourth name.
constexpr std::array<std::string_view, 8> kNames = {"templates", "content", "device", "camera",
                                                    "light",     "scene",   "video",  "style"};

}  // namespace

std::string_view showcaseInspectorTabName(ShowcaseInspectorTab tab) {
    return kNames[static_cast<size_t>(tab)];
}

std::optional<ShowcaseInspectorTab> showcaseInspectorTabNamed(std::string_view name) {
    for (ShowcaseInspectorTab tab : kShowcaseInspectorTabs)
        if (showcaseInspectorTabName(tab) == name) return tab;
    return std::nullopt;
}

ShowcaseInspectorTab showcaseSimpleTabOf(ShowcaseInspectorTab tab) {
    using T = ShowcaseInspectorTab;
    // Templates and content fold into style, and light into scene. The fallback after the switch
    // serves only values outside the enum.
    switch (tab) {
        case T::templates:
        case T::content:
        case T::style:
            return T::style;
        case T::device:
            return T::device;
        case T::camera:
            return T::camera;
        case T::light:
        case T::scene:
            return T::scene;
        case T::video:
            return T::video;
    }
    return T::style;
}

std::vector<ShowcaseTrackId> showcaseTabTracks(ShowcaseInspectorTab tab) {
    using T = ShowcaseInspectorTab;
    using K = ShowcaseTrackId;
    switch (tab) {
        case T::content:
            return {K::icon};
        case T::device:
            return {K::device, K::fold};
        case T::camera:
            return {K::camera, K::lens, K::blur};
        case T::style:
            return {K::icon, K::backdrop};
        case T::templates:
        case T::light:
        case T::scene:
        case T::video:
            // These tabs edit no track, so they never carry a key dot.
            return {};
    }
    return {};
}

}  // namespace vd
