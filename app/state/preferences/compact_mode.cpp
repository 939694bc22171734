/*
 * Turns the compact-layout preference to and from its stored text and works out whether the layout
 * is compact. The launch rule runs once on the window's saved state; its answer is then carried in
 * the state as autoCompact, which counts while the preference is automatic.
 */
#include "state/preferences/compact_mode.h"

#include "framework/values/hash_combine.h"

namespace vd {

std::string_view compactModePreferenceName(CompactModePreference preference) {
    switch (preference) {
        case CompactModePreference::on:
            return "on";
        case CompactModePreference::off:
            return "off";
        case CompactModePreference::automatic:
            break;
    }
    return "auto";
}

CompactModePreference compactModePreferenceFromName(std::string_view name) {
    // The match is exact and case-sensitive, so "On" reads as automatic, as does "auto" itself.
    if (name == "on") return CompactModePreference::on;
    if (name == "off") return CompactModePreference::off;
    return CompactModePreference::automatic;
}

bool CompactModeState::effectiveCompact() const {
    switch (preference) {
        case CompactModePreference::on:
            return true;
        case CompactModePreference::off:
            return false;
        case CompactModePreference::automatic:
            break;
    }
    return autoCompact;
}

CompactModeState CompactModeState::copyWith(std::optional<CompactModePreference> nextPreference) const {
    CompactModeState next = *this;
    if (nextPreference) next.preference = *nextPreference;
    return next;
}

// Takes in both fields that operator== compares, so equal states hash alike.
size_t CompactModeState::hash() const {
    return hashCombine(static_cast<size_t>(preference), autoCompact ? 1 : 0);
}

bool resolveCompactAtLaunch(bool maximizedOrFullScreen, CompactModePreference preference,
                            std::optional<double> savedWidth) {
    switch (preference) {
        case CompactModePreference::off:
            return false;
        case CompactModePreference::on:
            return true;
        case CompactModePreference::automatic:
            break;
    }
    // The comparison is strict: an ordinary window saved at 1099 starts compact, one saved at 1100
    // does not. A missing width counts as 1280 and gives false.
    return !maximizedOrFullScreen && savedWidth.value_or(kUnsavedWindowWidth) < kCompactWidthThreshold;
}

WindowMinimumSize windowMinimumSize(bool compact) {
    return compact ? WindowMinimumSize{560, 640} : WindowMinimumSize{960, 640};
}

}  // namespace vd
