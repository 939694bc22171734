/*
 * Loads three screen choices from the preference store and writes them back when they change. Each
 * notifier's build reads its own key and falls back to a default when the value is absent,
 * unusable or the read throws. The tab and snap setters publish the state and then store it in the
 * same call, while the timeline height is published freely and reaches the store only through
 * save. Tab scroll offsets bypass both the state and the store.
 */
#include "state/showcase/ui_prefs/showcase_ui_prefs.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/preference_store.h"

#include <cmath>
#include <string>

namespace vd {

// The store answers at once, so each stored choice is the first state; a missing or unreadable
// preference leaves the default.

ShowcaseInspectorTab ShowcaseInspectorTabNotifier::build(Ref& ref) {
    try {
        // A stored name that matches no tab falls through to the default, just like a missing one.
        if (const auto name = ref.read(preferenceStoreProvider)->getString(kPreferenceKey))
            if (const auto tab = showcaseInspectorTabNamed(*name)) return *tab;
    } catch (...) {
    }
    return ShowcaseInspectorTab::templates;
}

void ShowcaseInspectorTabNotifier::select(ShowcaseInspectorTab tab) {
    // Returning here avoids both a needless publish and a needless write.
    if (tab == state()) return;
    setState(tab);
    ref().read(preferenceStoreProvider)->setString(kPreferenceKey, std::string(showcaseInspectorTabName(tab)));
}

double ShowcaseInspectorTabNotifier::rememberOffset(ShowcaseInspectorTab tab, double offset) {
    // Changes a plain member without calling setState, so remembering an offset does not notify
    // watchers.
    _offsets[tab] = offset;
    return offset;
}

std::optional<double> ShowcaseInspectorTabNotifier::offsetOf(ShowcaseInspectorTab tab) const {
    const auto at = _offsets.find(tab);
    if (at == _offsets.end()) return std::nullopt;
    return at->second;
}

std::optional<double> ShowcaseTimelineHeightNotifier::build(Ref& ref) {
    try {
        if (const auto height = ref.read(preferenceStoreProvider)->getDouble(kPreferenceKey))
            if (std::isfinite(*height)) return *height;
    } catch (...) {
    }
    return std::nullopt;
}

void ShowcaseTimelineHeightNotifier::save() {
    const std::optional<double> height = state();
    // With no height, the previously stored value stays in the store; nothing is erased.
    if (!height || !std::isfinite(*height)) return;
    ref().read(preferenceStoreProvider)->setDouble(kPreferenceKey, *height);
}

bool ShowcaseFoldSnapNotifier::build(Ref& ref) {
    try {
        if (const auto stored = ref.read(preferenceStoreProvider)->getBool(kPreferenceKey)) return *stored;
    } catch (...) {
    }
    return true;
}

void ShowcaseFoldSnapNotifier::setValue(bool value) {
    if (value == state()) return;
    setState(value);
    ref().read(preferenceStoreProvider)->setBool(kPreferenceKey, value);
}

const NotifierProvider<ShowcaseInspectorTabNotifier> showcaseInspectorTabProvider;
const NotifierProvider<ShowcaseTimelineHeightNotifier> showcaseTimelineHeightProvider;
const NotifierProvider<ShowcaseFoldSnapNotifier> showcaseFoldSnapProvider;

}  // namespace vd
