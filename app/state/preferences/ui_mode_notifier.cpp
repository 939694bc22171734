/*
 * Holds the current UI mode and stores it under two preference keys: the mode's name, and a flag
 * that marks it as provisional.
 */
#include "state/preferences/ui_mode_notifier.h"

#include <nlohmann/json.hpp>  // analytics_service.h holds JSON by value

#include "core/config/preference_store_provider.h"
#include "framework/prefs/preference_store.h"
#include "state/services/analytics_providers.h"

namespace vd {

UiMode UiModeNotifier::build(Ref&) {
    return UiMode::design;
}

Task<void> UiModeNotifier::set(UiMode mode, std::string source) {
    // Choosing the current mode again skips analytics and publishing but not the writes below,
    // which is how a launch default becomes a confirmed choice.
    if (mode != state()) {
        if (const std::shared_ptr<AnalyticsService> analytics = analyticsOrNull(ref()))
            static_cast<void>(analytics->trackUiModeSwitched(std::string(uiModeName(mode)), std::move(source)));
        setState(mode);
    }
    const std::shared_ptr<PreferenceStore> preferences = ref().read(preferenceStoreProvider);
    preferences->setString(std::string(modeKey), std::string(uiModeName(mode)));
    // Takes back the flag persistProvisional sets; otherwise the choice would still be marked as a
    // launch default.
    preferences->remove(std::string(provisionalKey));
    co_return;
}

Task<void> UiModeNotifier::persistProvisional() {
    const std::shared_ptr<PreferenceStore> preferences = ref().read(preferenceStoreProvider);
    preferences->setString(std::string(modeKey), std::string(uiModeName(state())));
    preferences->setBool(std::string(provisionalKey), true);
    co_return;
}

const NotifierProvider<UiModeNotifier> uiModeProvider;

}  // namespace vd
