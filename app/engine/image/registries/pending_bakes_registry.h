// The bakes of edits still encoding in the background, which autosave, undo across pages,
// closing a tab and the gate for agents' edits wait for. No tool of this program bakes in the
// background yet, so nothing is ever pending and every wait ends at once.
#pragma once

#include "framework/async/task.h"

namespace vd {

class PendingBakesRegistry {
  public:
    static PendingBakesRegistry& instance();

    bool hasPending() const;
    // Ends when every bake pending at the call has ended; throws the first failure.
    Task<void> awaitAll();
};

}  // namespace vd
