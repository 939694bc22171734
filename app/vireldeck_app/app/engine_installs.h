// The one place where the design engine's subsystems plug in at start-up: body painters,
// warmers, flatten hooks, preloads, library loads and the project stores. Start-up calls it
// right after the error hooks, so a failure here is reported like any other; the suites that
// drive the whole application call it too.
#pragma once

namespace vd {

class ProviderContainer;

// Process-wide parts are installed once, however many containers call this; the container's own
// parts (its project stores) are put in place on every call. UI thread.
void installEngine(ProviderContainer& container);

}  // namespace vd
