// The compact-layout preference, the decision the automatic rule takes at launch, and the
// window's minimum size that follows from it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vd {

// Stored as "auto", "on" and "off".
enum class CompactModePreference { automatic, on, off };

std::string_view compactModePreferenceName(CompactModePreference preference);
// The preference of that name; "auto" for any other text.
CompactModePreference compactModePreferenceFromName(std::string_view name);

struct CompactModeState {
    CompactModePreference preference = CompactModePreference::automatic;
    // What the automatic rule decided at launch.
    bool autoCompact = false;

    bool effectiveCompact() const;
    // Replaces the preference only: the launch decision stays.
    CompactModeState copyWith(std::optional<CompactModePreference> preference = std::nullopt) const;

    bool operator==(const CompactModeState&) const = default;
    size_t hash() const;
};

// Below this saved width (points) the automatic rule starts compact.
inline constexpr double kCompactWidthThreshold = 1100.0;
// What a missing saved width counts as: wide enough never to start compact.
inline constexpr double kUnsavedWindowWidth = 1280.0;

// off: false; on: true; auto: true only for a window neither maximised nor full screen whose
// saved width is below 1100.
bool resolveCompactAtLaunch(bool maximizedOrFullScreen, CompactModePreference preference,
                            std::optional<double> savedWidth);

struct WindowMinimumSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowMinimumSize&) const = default;
};

// 560 x 640 in the compact layout, 960 x 640 otherwise. The executable's own floor is the
// compact one, so no layout is ever smaller than a restored frame allows.
WindowMinimumSize windowMinimumSize(bool compact);

}  // namespace vd
