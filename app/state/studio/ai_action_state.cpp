/*
 * Guards the page's action state with a generation number that restore advances, which makes
 * leases taken earlier stale.
 */
#include "state/studio/ai_action_state.h"

namespace vd {

void AiActionNotifier::restore(const AiActionState& value) {
    if (holdsCurrentLease()) return;
    ++_generation;
    setState(value);
}

AiActionState AiActionNotifier::pageSnapshot() const {
    return holdsCurrentLease() ? AiActionState::idle() : state();
}

bool AiActionNotifier::isCurrent(const AiActionLease& lease) const {
    // The identity check rejects leases from another notifier, whose generation numbers may
    // coincide; an expired or empty holder locks to null and fails too.
    return lease.holder.lock() == _identity && lease.generation == _generation;
}

AiActionLease AiActionNotifier::takeLease() {
    _lease = _generation;
    return AiActionLease{_generation, _identity};
}

void AiActionNotifier::releaseLease() {
    _lease.reset();
}

const NotifierProvider<AiActionNotifier> aiActionStateProvider;

}  // namespace vd
