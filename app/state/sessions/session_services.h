// What the document sessions call on neighbours that live elsewhere: the pending stroke bakes,
// the AppIcon reimagine session, the canvas pane geometry, the
// watermark preset and the autosave writer. The
// application overrides this provider; by default nothing is pending or open and autosave has
// nowhere to write.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "state/sessions/page_state.h"

#include <QSizeF>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {

// What an autosave writes: the active page's document, all pages, and the session it belongs to.
struct AutosavePayload {
    std::string sessionId;
    EditorDocumentState document;
    std::vector<PageState> pages;
};

struct SessionServices {
    std::function<bool()> hasPendingBakes;
    std::function<Task<void>()> awaitPendingBakes;
    std::function<bool()> reimagineSessionOpen;
    // Puts the document and studio design back to the session's baseline when a preview shows,
    // ends the session and closes the AppIcon AI panel.
    std::function<void()> cancelReimagineSession;
    std::function<std::optional<QSizeF>(const std::string& sessionId)> paneSizeFor;
    // The document with the user's watermark preset applied when it has no watermark of its own.
    std::function<EditorDocumentState(EditorDocumentState document)> seedWatermarkPreset;
    // Writes the autosave file; none when there is no project file service.
    std::function<Task<void>(AutosavePayload payload)> writeAutosave;
    // Arms the layers' entrance animation of an opened session: one layer list per page, bottom
    // first, and the active page's canvas size. (The document resource disposer prunes it per
    // closed layer and finishes it when no document is left.)
    std::function<void(const std::vector<std::vector<LayerPtr>>& pages, QSizeF canvasSize)> armLayerEntrance;
    // Empties what the process-wide caches built for the pages shown before, when a page is
    // loaded into a session (mask images, selection and stroke caches).
    std::function<void()> pageLoaded;
};

// Nothing pending or open, and nowhere to write an autosave: what an override starts from.
SessionServices defaultSessionServices();
extern const Provider<SessionServices> sessionServicesProvider;

}  // namespace vd
