#include "state/edit_gate/editor_sessions_port.h"

#include "state/sessions/session_history_calls.h"

namespace vd {
namespace {

class SessionsPort final : public EditorSessionsPort {
  public:
    explicit SessionsPort(SessionHistoryCalls calls) : _calls(std::move(calls)) {}

    std::optional<PageLock> pageLockOf(const std::string& pageId) override {
        const auto name = _calls.pageLockName(pageId);
        if (!name) return PageLock::none;
        if (*name == "content") return PageLock::content;
        if (*name == "all") return PageLock::all;
        return PageLock::none;
    }
    std::optional<std::string> activePageId() override { return _calls.activePageId(); }
    void focusPageForHistory(const std::string& pageId) override { _calls.focusPageForHistory(pageId); }
    void commitActiveFloatingSelection() override { _calls.commitActiveFloatingSelection(); }
    void cancelMaskRefineSession() override { _calls.cancelMaskRefineSession(); }
    void commitLiquifySession() override { _calls.commitLiquifySession(); }
    void cancelAppIconReimagineSession() override { _calls.cancelAppIconReimagineSession(); }

  private:
    SessionHistoryCalls _calls;
};

}  // namespace

std::unique_ptr<EditorSessionsPort> makeEditorSessionsPort(ProviderContainer& container) {
    return std::make_unique<SessionsPort>(sessionHistoryCalls(container));
}

}  // namespace vd
