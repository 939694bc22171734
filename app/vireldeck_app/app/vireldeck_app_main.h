// Starts the application logic inside the host's window.
#pragma once

#include "vireldeck_app/app/host_binding.h"

namespace vd {

// Builds the root screen into the binding's content host; returns 0 on success.
int runVireldeckApp(const HostBinding& binding);

// Ends the application logic without its event loop, as when the window's display has gone:
// writes the unsaved work to the autosave, lets the saves in flight finish, stops the AI
// connection (its endpoint file goes) and flushes the stores, within a few seconds in all.
void endVireldeckAppNow();

}  // namespace vd
