#include "state/sessions/session_services.h"

namespace vd {
namespace {

Task<void> nothingPending() {
    co_return;
}

}  // namespace

SessionServices defaultSessionServices() {
    SessionServices services;
    services.hasPendingBakes = [] { return false; };
    services.awaitPendingBakes = [] { return nothingPending(); };
    services.reimagineSessionOpen = [] { return false; };
    services.cancelReimagineSession = [] {};
    services.paneSizeFor = [](const std::string&) -> std::optional<QSizeF> { return std::nullopt; };
    services.seedWatermarkPreset = [](EditorDocumentState document) { return document; };
    return services;
}

const Provider<SessionServices> sessionServicesProvider([](Ref&) { return defaultSessionServices(); });

}  // namespace vd
