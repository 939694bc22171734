#include "state/showcase/edit_scope/showcase_export_design.h"

#include "framework/providers/provider_container.h"
#include "services/export/appicon/appicon_playback.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/studio/appicon_studio_controller.h"

#include <memory>

namespace vd {

ShowcaseExportDesign showcaseExportDesign(ProviderContainer& providers) {
    EditorDocumentState document = providers.read(editorDocumentProvider);
    ShowcaseExportDesign design;
    design.metadata = exportMetadataOf(document.metadata);
    const AppIconStudioState& studio = providers.read(appIconStudioProvider);
    const std::optional<std::string> own = studio.showcase ? studio.showcase->settings.iconImage : std::nullopt;
    // An own icon picture stands still, and so does a design without a playing picture.
    if ((own && !own->empty()) || !AppIconPlayback::moves(document)) return design;
    auto playback = std::make_shared<AppIconPlayback>(std::move(document), kShowcaseIconSide, studio.activeVariant);
    design.iconAt = [playback](int64_t tMs) { return playback->iconAt(tMs); };
    return design;
}

}  // namespace vd
