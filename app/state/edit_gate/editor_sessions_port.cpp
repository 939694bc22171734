#include "state/edit_gate/editor_sessions_port.h"

#include "state/documents/sessions/edit_session_actions.h"
#include "state/edit_gate/editor_floating_panels.h"
#include "state/sessions/session_history_calls.h"
#include "state/studio/appicon_ai_panel.h"
#include "state/studio/appicon_reimagine_session.h"

namespace vd {
namespace {

class SessionsPort final : public EditorSessionsPort {
  public:
    SessionsPort(ProviderContainer& container, SessionHistoryCalls calls)
        : _container(container), _calls(std::move(calls)) {}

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
    void commitLayerStyleSession(bool keepOpen) override { vd::commitLayerStyleSession(_container, keepOpen); }
    void closeLayerStylePanel() override { LayerStylePanel::close(_container); }
    void closeGeneratePanel() override { GeneratePanel::close(_container); }
    void cancelMaskRefineSession() override { _calls.cancelMaskRefineSession(); }
    void commitLiquifySession() override { _calls.commitLiquifySession(); }
    void cancelAppIconReimaginePreview() override { vd::cancelAppIconReimaginePreview(_container); }
    void cancelAppIconReimagineSession() override { _calls.cancelAppIconReimagineSession(); }
    bool appIconLooksTabShown() override { return vd::appIconLooksTabShown(_container); }
    void closeAppIconAiPanel() override { AppIconAiPanel::close(_container); }

  private:
    ProviderContainer& _container;
    SessionHistoryCalls _calls;
};

}  // namespace

std::unique_ptr<EditorSessionsPort> makeEditorSessionsPort(ProviderContainer& container) {
    return std::make_unique<SessionsPort>(container, sessionHistoryCalls(container));
}

}  // namespace vd
