// Gives a document that has no Showcase yet its starter Showcase, without an undo step.
#pragma once

#include "commands/showcase/app_icon_studio_edits.h"
#include "framework/async/task.h"
#include "framework/providers/provider_container.h"

#include <functional>

namespace vd {

inline constexpr const char* kShowcaseStarterDevice = "phone_island";

// Waits for the catalog and the icon's backdrop colour, then, only while `mounted()` holds, the
// workspace is still open on the session it started on and the studio still has no Showcase,
// sets the starter directly on `studio` (none: nothing is set). True when it set one. A failure
// of the catalog ends the attempt quietly.
Task<bool> seedShowcaseIfNeeded(ProviderContainer& providers, AppIconStudioEdits* studio,
                                std::function<bool()> mounted);

}  // namespace vd
