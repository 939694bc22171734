// Owns the open documents. Only the active session is live: its active page, viewport, project
// binding and undo stacks sit in the editor's holders. Capturing reads those holders back into
// the stored session; hydrating writes a stored session or page into them and resets every
// transient holder. Opening, closing and page switching are built from these two steps.
#pragma once

#include "commands/history/history_manager.h"
#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "state/project/project_notifier.h"
#include "state/sessions/document_session.h"
#include "state/sessions/project_pages_controller.h"
#include "state/sessions/session_services.h"

#include <QPointF>
#include <QSizeF>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class DocumentSessionManager : public Notifier<DocumentSessionList>,
                               public ProjectPagesController,
                               public ProjectSessionsPort {
  public:
    DocumentSessionList build(Ref& ref) override;

    // The one shared editor history; set once by the root screen. Steps that use it are
    // skipped until then.
    void setHistoryManager(HistoryManager* history) { _history = history; }
    HistoryManager* historyManager() const { return _history; }

    // Read-only members.
    std::optional<std::string> activeSessionId() const { return state().activeId; }
    std::vector<PageState> pages() const override;
    std::optional<std::string> activePageId() const override;
    PageLock pageLockOf(const std::string& pageId) const override;
    PageState captureActive() override;

    // Opening and the project binding.
    void openSession(EditorDocumentState document, std::optional<std::string> filePath, bool isDirty,
                     OpaqueValue communityEdit = nullptr, std::optional<std::vector<PageState>> pages = std::nullopt,
                     bool seedWatermark = true);
    void syncActiveBinding(const ProjectState& project) override;
    void markSessionDirty(const std::string& sessionId);

    // Closing; completes once pending bakes are done and the tab is gone.
    Task<void> closeTab(std::string sessionId);

    // Edit-session reconciliation.
    void cancelPreviewSessions();
    bool hasActivePreviewSession() override;
    bool commitActiveTextureSessions();
    bool commitActiveCloneSession() { return false; }
    bool commitActivePaintBrushSession() { return false; }
    bool commitActiveFloatingSelection() { return false; }
    bool commitActiveSelectionDeformLift();
    void commitActiveLiquifySession();

    // Pages.
    void focusPageForHistory(const std::string& pageId);
    // Switches the active session to another of its pages, ending open edit sessions first.
    void switchPage(const std::string& pageId, bool reveal = false);
    QPointF pageOrigin(const std::vector<PageState>& pages, const std::string& pageId);

    // The project's view of the sessions.
    bool hasOpenSessions() const override { return !state().isEmpty(); }
    std::string activeDocumentName() const override;
    Task<void> autosaveActive() override;

  private:
    const DocumentSession* byId(const std::string& sessionId) const;
    DocumentSession capture(const std::string& sessionId, bool reconcileSessions = true);
    void hydrate(const DocumentSession& session, std::optional<QSizeF> paneSize);
    void hydratePage(const PageState& page, const std::string& sessionId, bool restoreDocument = true);
    void appendAndActivate(DocumentSession session);
    void swapPage(const DocumentSession& session, const std::string& pageId, bool reconcileSessions, bool reveal);
    void recomputeActivePageOriginForModeChange();
    void onCanvasSizeChanged();
    void disposeTextures(const DocumentSession& session);
    void releaseDocumentScoped(const DocumentSession& session);
    void resetToNoDocument();
    void cancelAiEditing();
    void replaceStored(const DocumentSession& session);

    HistoryManager* _history = nullptr;
    std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
    // Encoded textures of background sessions, by session and layer; nothing fills it yet.
    std::map<std::string, std::map<std::string, std::vector<uint8_t>>> _releasedTextures;
};

extern const NotifierProvider<DocumentSessionManager> documentSessionManagerProvider;

// Overrides that give the workspace seams (active session and page, the session dirty marker)
// their real values from the session manager.
std::vector<Override> documentSessionSeamOverrides();

}  // namespace vd
