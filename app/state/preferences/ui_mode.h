// The two faces of the application, and how the stored choice reads at launch.
#pragma once

#include <optional>
#include <string_view>

namespace vd {

enum class UiMode { design, photo };

std::string_view uiModeName(UiMode mode);
std::optional<UiMode> uiModeFromName(std::string_view name);

struct LaunchUiMode {
    UiMode mode = UiMode::design;
    // False while the stored mode is only the launch default, not a choice the user made.
    bool confirmed = false;

    bool operator==(const LaunchUiMode&) const = default;
};

// A stored "design" or "photo" is that mode, confirmed unless provisional; anything else is
// design, not confirmed.
LaunchUiMode resolveUiModeAtLaunch(const std::optional<std::string_view>& storedName, bool provisional);

}  // namespace vd
