// What the document sessions' autosave holds and where it goes: the active session's pages,
// the studio frame and AppIcon sections while they are active on it (the AppIcon section carries
// the Showcase), its design chat, brand archive and AI results, written by the editor project
// service to the autosave file of the application data directory.
#pragma once

#include "framework/async/task.h"
#include "state/sessions/session_services.h"

namespace vd {

class ProviderContainer;

Task<void> writeAutosave(ProviderContainer& container, AutosavePayload payload);

}  // namespace vd
