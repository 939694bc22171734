#include "vireldeck_app/app/new_project_document.h"

#include "services/templates/appicon_random_document.h"
#include "state/sessions/document_session_manager.h"
#include "state/studio/appicon_studio_launch.h"

namespace vd {

Override newProjectDocumentOverride() {
    return appIconStudioLaunchServicesProvider.overrideWith([](Ref& ref) {
        AppIconStudioLaunchServices services;
        DocumentSessionManager* sessions = &ref.notifier(documentSessionManagerProvider);
        services.openRandomDocument = [sessions](std::optional<int64_t> seed) {
            RandomAppIcon icon = buildRandomAppIconDocument(seed);
            // A new project takes the user's watermark preset.
            sessions->openSession(std::move(icon.document), std::nullopt, true);
            return std::pair{sessions->activeSessionId().value_or(std::string()),
                             RandomAppIconDesign{icon.candidate.tile, icon.candidate.maskKind}};
        };
        return services;
    });
}

}  // namespace vd
