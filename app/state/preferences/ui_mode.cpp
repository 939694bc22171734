/*
 * Converts the UI mode to and from its stored name and picks the mode a launch starts in.
 */
#include "state/preferences/ui_mode.h"

namespace vd {

std::string_view uiModeName(UiMode mode) {
    return mode == UiMode::photo ? "photo" : "design";
}

std::optional<UiMode> uiModeFromName(std::string_view name) {
    if (name == "design") return UiMode::design;
    if (name == "photo") return UiMode::photo;
    return std::nullopt;
}

LaunchUiMode resolveUiModeAtLaunch(const std::optional<std::string_view>& storedName, bool provisional) {
    // Names match exactly, so "Photo" is treated like a missing name.
    const std::optional<UiMode> stored = storedName ? uiModeFromName(*storedName) : std::nullopt;
    if (!stored) return {UiMode::design, false};
    return {*stored, !provisional};
}

}  // namespace vd
