/*
 * Defines both defaults; the marker wraps an empty lambda, so it tests true and can be called.
 */
#include "state/showcase/histories/showcase_history_seams.h"

namespace vd {

const Provider<std::vector<std::string>> openDocumentSessionIdsProvider([](Ref&) {
    return std::vector<std::string>{};
});

const Provider<ProjectDirtyMarker> projectDirtyMarkerProvider([](Ref&) { return ProjectDirtyMarker([] {}); });

}  // namespace vd
