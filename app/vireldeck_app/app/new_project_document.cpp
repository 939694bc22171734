#include "vireldeck_app/app/new_project_document.h"

#include "core/l10n/localized.h"
#include "state/sessions/document_session_manager.h"
#include "state/studio/appicon_studio_launch.h"

namespace vd {

Override newProjectDocumentOverride() {
    return appIconStudioLaunchServicesProvider.overrideWith([](Ref& ref) {
        AppIconStudioLaunchServices services;
        DocumentSessionManager* sessions = &ref.notifier(documentSessionManagerProvider);
        services.openRandomDocument = [sessions](std::optional<int64_t>) {
            EditorDocumentState document;
            document.name = localized("Untitled").toStdString();
            document.canvasSize = QSizeF(1024, 1024);
            // A new project takes the user's watermark preset.
            sessions->openSession(std::move(document), std::nullopt, true);
            return std::pair{sessions->activeSessionId().value_or(std::string()), RandomAppIconDesign{}};
        };
        return services;
    });
}

}  // namespace vd
