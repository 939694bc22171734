/*
 * Keeps one process-wide callback behind a mutex, replaced by install and handed out by installed
 * as a copy, so the lock is not held while a caller runs it.
 */
#include "engine/filters/wire/filter_map_presence.h"

#include <mutex>
#include <utility>

namespace vd {

namespace {

struct Presence {
    std::mutex mutex;
    FilterMapHolds holds;
};

Presence& presence() {
    static Presence instance;
    return instance;
}

}  // namespace

void FilterMapPresence::install(FilterMapHolds holds) {
    Presence& state = presence();
    std::lock_guard lock(state.mutex);
    state.holds = std::move(holds);
}

FilterMapHolds FilterMapPresence::installed() {
    Presence& state = presence();
    std::lock_guard lock(state.mutex);
    if (state.holds) return state.holds;
    // Callers thus get a callable function even before install.
    return [](std::string_view) { return false; };
}

}  // namespace vd
