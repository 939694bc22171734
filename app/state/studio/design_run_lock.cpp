/*
 * Refuses undo steps while an AI design run holds the lock, except for code that carries the
 * agent-write mark set by DesignAgentWriteScope.
 */
#include "state/studio/design_run_lock.h"

#include "core/l10n/localized.h"

namespace vd {

QString designRunLockMessage() {
    return localized(QStringLiteral("AI is designing this page - wait or press Cancel."));
}

DesignRunLock& DesignRunLock::instance() {
    static DesignRunLock lock;
    return lock;
}

void DesignRunLock::setRunning(bool running) {
    // Setting the value it already has returns here, so listeners are told only of real changes.
    if (_running == running) return;
    _running = running;
    notifyListeners();
}

std::optional<QString> DesignRunLock::refusal() const {
    if (!_running || isAgentWrite()) return std::nullopt;
    return designRunLockMessage();
}

const AsyncSlot<bool>& DesignRunLock::agentWriteSlot() {
    static const AsyncSlot<bool> slot(false);
    return slot;
}

bool DesignRunLock::isAgentWrite() {
    return agentWriteSlot().get();
}

}  // namespace vd
