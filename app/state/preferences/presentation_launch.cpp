/*
 * Settles the UI mode, compact layout and content region from stored preferences, hands them to
 * their holders and returns the same values to the caller. Each holder is seeded with what the
 * result carries, so the two agree.
 */
#include "state/preferences/presentation_launch.h"

#include "framework/prefs/preference_store.h"
#include "framework/providers/provider_container.h"
#include "state/preferences/compact_mode_notifier.h"
#include "state/preferences/content_region_notifier.h"
#include "state/preferences/ui_mode_notifier.h"

#include <string>

namespace vd {

PresentationAtLaunch launchPresentation(ProviderContainer& container, PreferenceStore& preferences,
                                        const LaunchWindow& window) {
    PresentationAtLaunch launch;
    const std::optional<std::string> storedMode = preferences.getString(std::string(UiModeNotifier::modeKey));
    // A missing flag counts as not provisional.
    const bool provisional = preferences.getBool(std::string(UiModeNotifier::provisionalKey)).value_or(false);
    launch.uiMode =
        resolveUiModeAtLaunch(storedMode ? std::optional<std::string_view>(*storedMode) : std::nullopt, provisional);

    const std::optional<std::string> storedCompact =
        preferences.getString(std::string(CompactModeNotifier::preferenceKey));
    const CompactModePreference preference =
        storedCompact ? compactModePreferenceFromName(*storedCompact) : CompactModePreference::automatic;
    launch.compact = {preference, resolveCompactAtLaunch(window.maximizedOrFullScreen, preference, window.savedWidth)};
    // The minimum follows the effective layout, not the preference: automatic with an ordinary
    // window saved at 1000 points is compact and gets 560 x 640, while a preference of off gets
    // 960 x 640.
    launch.minimumSize = windowMinimumSize(launch.compact.effectiveCompact());
    container.notifier(compactModeProvider).seed(launch.compact.preference, launch.compact.autoCompact);

    const std::optional<std::string> storedRegion =
        preferences.getString(std::string(ContentRegionNotifier::preferenceKey));
    launch.region = storedRegion ? contentRegionFromName(*storedRegion) : ContentRegion::automatic;
    container.notifier(contentRegionProvider).seed(launch.region);

    UiModeNotifier& uiMode = container.notifier(uiModeProvider);
    // The mode is published before any write-back below, so the holder already has the launch mode
    // when set() or persistProvisional() runs.
    uiMode.seed(launch.uiMode.mode);
    if (!launch.uiMode.confirmed) {
        // Both complete at once: the preference store writes synchronously.
        if (launch.uiMode.mode == UiMode::photo)
            static_cast<void>(uiMode.set(UiMode::photo, "launch"));
        else
            static_cast<void>(uiMode.persistProvisional());
    }
    return launch;
}

}  // namespace vd
