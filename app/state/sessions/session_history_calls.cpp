/*
 * Builds a set of callbacks that forward to the session manager, the edit-session actions and the
 * session services of one container. Each callback looks up its target when it is called, not when
 * the set is built. They capture only a pointer to the container, which must therefore outlive the
 * returned set.
 */
#include "state/sessions/session_history_calls.h"

#include "state/documents/sessions/edit_session_actions.h"
#include "state/sessions/document_session_manager.h"

namespace vd {

SessionHistoryCalls sessionHistoryCalls(ProviderContainer& container) {
    auto* c = &container;
    SessionHistoryCalls calls;
    calls.pageLockName = [c](const std::string& pageId) -> std::optional<std::string> {
        auto& manager = c->notifier(documentSessionManagerProvider);
        // No active session yields an empty optional, which callers can tell apart from "none",
        // the answer for an unlocked page.
        if (!manager.activeSessionId()) return std::nullopt;
        switch (manager.pageLockOf(pageId)) {
            case PageLock::content:
                return std::string("content");
            case PageLock::all:
                return std::string("all");
            case PageLock::none:
                break;
        }
        return std::string("none");
    };
    calls.activePageId = [c] { return c->notifier(documentSessionManagerProvider).activePageId(); };
    calls.focusPageForHistory = [c](const std::string& pageId) {
        c->notifier(documentSessionManagerProvider).focusPageForHistory(pageId);
    };
    calls.commitActiveFloatingSelection = [c] {
        c->notifier(documentSessionManagerProvider).commitActiveFloatingSelection();
    };
    calls.commitLiquifySession = [c] { c->notifier(documentSessionManagerProvider).commitActiveLiquifySession(); };
    calls.cancelMaskRefineSession = [c] { vd::cancelMaskRefineSession(*c); };
    calls.cancelAppIconReimagineSession = [c] {
        const auto& services = c->read(sessionServicesProvider);
        // Either hook may be unset, so each is tested before it is called; cancelling happens only
        // when a session reports itself open.
        if (services.reimagineSessionOpen && services.reimagineSessionOpen() && services.cancelReimagineSession)
            services.cancelReimagineSession();
    };
    return calls;
}

}  // namespace vd
