/*
 * Holds the compact-layout state and tells the installed hooks when the effective layout flips.
 * Start-up seeds it with the launch decision; later preference changes keep that decision.
 */
#include "state/preferences/compact_mode_notifier.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/preference_store.h"

#include <string>

namespace vd {

const Provider<CompactLayoutHooks> compactLayoutHooksProvider([](Ref&) { return CompactLayoutHooks{}; });

CompactModeState CompactModeNotifier::build(Ref& ref) {
    // Reading the store again after seed() would lose the launch decision, because a state built
    // below has autoCompact false.
    if (_seeded) return state();
    CompactModeState initial;
    // The store answers at once, so the stored preference is the first state.
    try {
        if (const auto stored = ref.read(preferenceStoreProvider)->getString(std::string(preferenceKey)))
            initial.preference = compactModePreferenceFromName(*stored);
    } catch (...) {
        // A failing store leaves the initial state.
    }
    return initial;
}

void CompactModeNotifier::seed(CompactModePreference preference, bool autoCompact) {
    _seeded = true;
    setState(CompactModeState{preference, autoCompact});
}

void CompactModeNotifier::applyPreference(CompactModePreference preference) {
    const CompactModeState current = state();
    if (preference == current.preference) return;
    const bool wasCompact = current.effectiveCompact();
    setState(current.copyWith(preference));
    const bool isCompact = state().effectiveCompact();
    // With autoCompact true, going from automatic to on leaves the layout compact and runs no
    // hook, while going to off runs leftCompact.
    if (wasCompact == isCompact) return;
    const CompactLayoutHooks hooks = ref().read(compactLayoutHooksProvider);
    // A hook may be unset, and calling an empty std::function throws.
    if (isCompact && hooks.enteredCompact) hooks.enteredCompact();
    if (!isCompact && hooks.leftCompact) hooks.leftCompact();
}

const NotifierProvider<CompactModeNotifier> compactModeProvider;

const Provider<bool> compactLayoutProvider([](Ref& ref) { return ref.watch(compactModeProvider).effectiveCompact(); });

}  // namespace vd
