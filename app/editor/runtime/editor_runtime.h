// The editor's undo history and the command context that edits go through. Making the runtime
// installs the history's hooks: a step marks the project dirty, ends the editing sessions still
// open, is tagged with its page, is refused on a locked page, brings the user back to the page of
// an undone step, keeps the compare view in step with canvas changes and is counted once per type.
#pragma once

#include "commands/history/command_context.h"
#include "commands/history/history_manager.h"
#include "layers/document_records/page_lock.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vd {

// The document sessions as the hooks use them. Every session operation does nothing when that
// session is not open.
class EditorSessionsPort {
  public:
    virtual ~EditorSessionsPort() = default;
    virtual std::optional<PageLock> pageLockOf(const std::string& pageId) = 0;
    virtual std::optional<std::string> activePageId() = 0;
    virtual void focusPageForHistory(const std::string& pageId) = 0;

    virtual void commitActiveFloatingSelection() {}
    virtual void commitLayerStyleSession(bool /*keepOpen*/) {}
    virtual void closeLayerStylePanel() {}
    virtual void resolveGeneratorSessionForForeignCommand() {}
    virtual void cancelGeneratorEdit() {}
    virtual void closeGeneratePanel() {}
    virtual void cancelMaskRefineSession() {}
    virtual void commitLiquifySession() {}
    virtual void cancelAppIconReimaginePreview() {}
    virtual void cancelAppIconReimagineSession() {}
    virtual bool appIconLooksTabShown() { return false; }
    virtual void closeAppIconAiPanel() {}
};

class EditorAnalyticsPort {
  public:
    virtual ~EditorAnalyticsPort() = default;
    virtual void markActivity() = 0;
    virtual void trackCommandUsed(const std::string& name) = 0;
};

struct EditorRuntimeEnvironment {
    std::function<std::shared_ptr<HistoryManager>()> makeHistory;
    // Sets the project's dirty flag (and the window title) when it is not set yet.
    std::function<void()> markProjectDirty;
    // The compare view's before image follows a canvas size change (no remap information).
    std::function<void()> followCanvasSizeChange;
    std::function<EditorSessionsPort*()> sessions;
    // None when there is no analytics service.
    std::function<EditorAnalyticsPort*()> analytics;
    std::function<CommandContext()> readCommandContext;
    // Publishes the context as the editor command bridge, for the MCP tools.
    std::function<void(const CommandContext&)> publishCommandBridge;
};

class EditorRuntime {
  public:
    static std::shared_ptr<EditorRuntime> create(EditorRuntimeEnvironment environment,
                                                 std::function<void(const std::string&)> showRefusal);

    const std::shared_ptr<HistoryManager>& historyManager() const { return _history; }
    const CommandContext& commandContext() const { return _context; }
    const std::set<std::string>& trackedCommandNames() const { return _tracked; }

  private:
    HistoryHooks makeHooks();
    void endSessionsBeforeExecute();
    void endSessionsBeforeUndo();
    void countCommand(const std::string& analyticsName);

    EditorRuntimeEnvironment _environment;
    std::function<void(const std::string&)> _showRefusal;
    std::shared_ptr<HistoryManager> _history;
    CommandContext _context;
    std::set<std::string> _tracked;
};

}  // namespace vd
