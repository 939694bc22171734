// What the undo and redo keys do: an open edit session on the canvas takes the key first;
// otherwise the step goes to a history once every pending background bake has finished.
#pragma once

#include "commands/history/history_manager.h"
#include "framework/async/task.h"
#include "framework/providers/providers.h"

#include <functional>
#include <string>

namespace vd {

// The neighbours the routing calls: closing a floating panel and waiting for the pending bakes.
// Installed by their owners; until then closing does nothing and there is nothing to wait for.
struct UndoRoutingServices {
    std::function<void(const std::string& panelId)> closeFloatingPanel;
    // Ends when every bake pending at the call has ended; throws the first bake failure.
    std::function<Task<void>()> awaitPendingBakes;

    static const UndoRoutingServices& current();
    static void install(UndoRoutingServices services);
};

// True when an open edit session took the key: a liquify session steps inside itself; a mask
// refine session is cancelled on undo (and its "select_and_mask" panel closed) and swallows redo.
bool undoActiveSession(ProviderContainer& container);
bool redoActiveSession(ProviderContainer& container);

// Runs `step` once the pending bakes are done; a failing wait skips the step and propagates.
Task<void> dischargeAndNavigate(std::function<void()> step);

// Exceptions of the command or of the wait propagate to the caller.
Task<void> performUndo(ProviderContainer& container, HistoryManager& history, const CommandContext& context);
Task<void> performRedo(ProviderContainer& container, HistoryManager& history, const CommandContext& context);

}  // namespace vd
