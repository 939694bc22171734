/*
 * Decides who gets an undo or redo key press. An open edit session is asked first and ends the
 * matter if it takes the key; otherwise the call waits for the pending bakes and only then steps
 * the history. The neighbours it needs sit in one process-wide set that install() replaces as a
 * whole.
 */
#include "commands/routing/undo_routing.h"

#include "state/documents/sessions/edit_session_actions.h"
#include "state/documents/sessions/edit_session_holders.h"

namespace vd {

namespace {

UndoRoutingServices& installed() {
    static UndoRoutingServices services;
    return services;
}

}  // namespace

const UndoRoutingServices& UndoRoutingServices::current() {
    return installed();
}

void UndoRoutingServices::install(UndoRoutingServices services) {
    installed() = std::move(services);
}

// Liquify is asked before mask refine, and an open session takes the key whether or not it has
// anything left to undo.
bool undoActiveSession(ProviderContainer& container) {
    if (container.notifier(liquifySessionProvider).isOpen()) {
        undoLiquifySession(container);
        return true;
    }
    if (container.notifier(maskRefineSessionProvider).isOpen()) {
        cancelMaskRefineSession(container);
        const auto& services = UndoRoutingServices::current();
        if (services.closeFloatingPanel) services.closeFloatingPanel("select_and_mask");
        return true;
    }
    return false;
}

bool redoActiveSession(ProviderContainer& container) {
    if (container.notifier(liquifySessionProvider).isOpen()) {
        redoLiquifySession(container);
        return true;
    }
    // An open mask refine session swallows redo.
    return container.notifier(maskRefineSessionProvider).isOpen();
}

Task<void> dischargeAndNavigate(std::function<void()> step) {
    // A copy, so the callable outlives a new install() during the wait.
    const auto awaitBakes = UndoRoutingServices::current().awaitPendingBakes;
    if (awaitBakes) {
        Task<void> bakes = awaitBakes();
        co_await bakes;
    }
    step();
}

Task<void> performUndo(ProviderContainer& container, HistoryManager& history, const CommandContext& context) {
    if (undoActiveSession(container)) co_return;
    // Copied because the step may run after a suspension, when the caller's context could be gone.
    // The history is captured by reference and must outlive the task.
    const CommandContext copy = context;
    Task<void> step = dischargeAndNavigate([&history, copy] { history.undo(copy); });
    co_await step;
}

Task<void> performRedo(ProviderContainer& container, HistoryManager& history, const CommandContext& context) {
    if (redoActiveSession(container)) co_return;
    const CommandContext copy = context;
    Task<void> step = dischargeAndNavigate([&history, copy] { history.redo(copy); });
    co_await step;
}

}  // namespace vd
