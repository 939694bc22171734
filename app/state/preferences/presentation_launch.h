// The presentation choices start-up settles before the first frame: the UI mode, the compact
// layout (with the window's minimum size) and the content region.
#pragma once

#include "state/preferences/compact_mode.h"
#include "state/preferences/content_region.h"
#include "state/preferences/ui_mode.h"

#include <optional>

namespace vd {

class PreferenceStore;
class ProviderContainer;

// What start-up knows of the window from the previous run.
struct LaunchWindow {
    bool maximizedOrFullScreen = true;
    std::optional<double> savedWidth;
};

struct PresentationAtLaunch {
    LaunchUiMode uiMode;
    CompactModeState compact;
    ContentRegion region = ContentRegion::automatic;
    WindowMinimumSize minimumSize;

    bool operator==(const PresentationAtLaunch&) const = default;
};

// Reads the stored choices, seeds the compact and region holders and publishes the UI mode.
// A mode that is not confirmed is written back: photo as the user's choice (so it is
// confirmed from the next launch on), design as the provisional launch default. A confirmed
// mode is not written again.
PresentationAtLaunch launchPresentation(ProviderContainer& container, PreferenceStore& preferences,
                                        const LaunchWindow& window);

}  // namespace vd
