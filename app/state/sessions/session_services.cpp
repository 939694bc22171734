#include "state/sessions/session_services.h"

#include "engine/image/registries/pending_bakes_registry.h"
#include "state/sessions/canvas_pane_geometry.h"

namespace vd {

SessionServices defaultSessionServices() {
    SessionServices services;
    services.hasPendingBakes = [] { return PendingBakesRegistry::instance().hasPending(); };
    services.awaitPendingBakes = [] { return PendingBakesRegistry::instance().awaitAll(); };
    services.reimagineSessionOpen = [] { return false; };
    services.cancelReimagineSession = [] {};
    services.paneSizeFor = [](const std::string& sessionId) {
        return CanvasPaneGeometry::instance().sizeForSession(sessionId);
    };
    services.seedWatermarkPreset = [](EditorDocumentState document) { return document; };
    return services;
}

const Provider<SessionServices> sessionServicesProvider([](Ref&) { return defaultSessionServices(); });

}  // namespace vd
