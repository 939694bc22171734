// What the Showcase histories read of their neighbours: the ids of the open document sessions
// and the project's "unsaved changes" mark. The session list and the project holder provide the
// real values by overriding these in the application's container; by default there are no
// sessions and marking does nothing.
#pragma once

#include "framework/providers/providers.h"

#include <functional>
#include <string>
#include <vector>

namespace vd {

// The id of every open document session, in the order of the session list.
extern const Provider<std::vector<std::string>> openDocumentSessionIdsProvider;

using ProjectDirtyMarker = std::function<void()>;
// Marks the open project as having unsaved changes.
extern const Provider<ProjectDirtyMarker> projectDirtyMarkerProvider;

}  // namespace vd
