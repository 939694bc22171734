#include "vireldeck_app/app/showcase_seam_overrides.h"

#include "state/sessions/document_session_manager.h"
#include "state/showcase/histories/showcase_history_seams.h"

namespace vd {

std::vector<Override> showcaseSeamOverrides() {
    return {
        openDocumentSessionIdsProvider.overrideWith([](Ref& ref) {
            std::vector<std::string> ids;
            for (const DocumentSession& session : ref.watch(documentSessionManagerProvider).sessions)
                ids.push_back(session.id);
            return ids;
        }),
        projectDirtyMarkerProvider.overrideWith([](Ref& ref) -> ProjectDirtyMarker {
            auto* sessions = &ref.notifier(documentSessionManagerProvider);
            return [sessions] {
                if (const std::optional<std::string> active = sessions->activeSessionId())
                    sessions->markSessionDirty(*active);
            };
        }),
    };
}

}  // namespace vd
