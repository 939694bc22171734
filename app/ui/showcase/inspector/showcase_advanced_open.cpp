/*
 * Keeps the open cards in notifier state and mirrors them to the preference store as names.
 * Reading goes from names to cards once in build; each real change in set updates the state first
 * and then writes the full list.
 */
#include "ui/showcase/inspector/showcase_advanced_open.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/preference_store.h"

#include <algorithm>
#include <string>

namespace vd {

ShowcaseAdvancedOpenSet ShowcaseAdvancedOpen::build(Ref& ref) {
    ShowcaseAdvancedOpenSet open;
    try {
        // A missing list gives an empty set, and repeated names are kept once, at their first
        // place. An exception ends the loading without reaching the caller.
        if (const auto names = ref.read(preferenceStoreProvider)->getStringList(kPreferenceKey))
            for (const std::string& name : *names)
                if (const auto card = showcaseInspectorCardNamed(name))
                    if (std::find(open.begin(), open.end(), *card) == open.end()) open.push_back(*card);
    } catch (...) {
    }
    return open;
}

bool ShowcaseAdvancedOpen::isOpen(ShowcaseInspectorCard card) const {
    const ShowcaseAdvancedOpenSet& open = state();
    return std::find(open.begin(), open.end(), card) != open.end();
}

void ShowcaseAdvancedOpen::set(ShowcaseInspectorCard card, bool open) {
    if (isOpen(card) == open) return;
    // Works on a copy, so the state changes only through setState.
    ShowcaseAdvancedOpenSet next = state();
    if (open)
        next.push_back(card);
    else
        next.erase(std::remove(next.begin(), next.end(), card), next.end());
    setState(next);
    std::vector<std::string> names;
    names.reserve(next.size());
    for (ShowcaseInspectorCard each : next) names.emplace_back(showcaseInspectorCardName(each));
    try {
        ref().read(preferenceStoreProvider)->setStringList(kPreferenceKey, names);
    } catch (...) {
        // A failed write leaves the set in memory as it is.
    }
}

const NotifierProvider<ShowcaseAdvancedOpen> showcaseAdvancedOpenProvider;

}  // namespace vd
