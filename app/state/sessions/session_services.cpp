#include "state/sessions/session_services.h"

namespace vd {
namespace {

Task<void> nothingPending() {
    co_return;
}

}  // namespace

const Provider<SessionServices> sessionServicesProvider([](Ref&) {
    SessionServices services;
    services.hasPendingBakes = [] { return false; };
    services.awaitPendingBakes = [] { return nothingPending(); };
    services.reimagineSessionOpen = [] { return false; };
    services.cancelReimagineSession = [] {};
    services.paneSizeFor = [](const std::string&) -> std::optional<QSizeF> { return std::nullopt; };
    services.seedWatermarkPreset = [](EditorDocumentState document) { return document; };
    return services;
});

}  // namespace vd
