#include "editor/runtime/editor_runtime.h"

namespace vd {

std::shared_ptr<EditorRuntime> EditorRuntime::create(EditorRuntimeEnvironment environment,
                                                     std::function<void(const std::string&)> showRefusal) {
    auto runtime = std::shared_ptr<EditorRuntime>(new EditorRuntime());
    runtime->_environment = std::move(environment);
    runtime->_showRefusal = std::move(showRefusal);
    runtime->_history = runtime->_environment.makeHistory();
    runtime->_history->hooks = runtime->makeHooks();
    if (runtime->_environment.readCommandContext) runtime->_context = runtime->_environment.readCommandContext();
    if (runtime->_environment.publishCommandBridge) runtime->_environment.publishCommandBridge(runtime->_context);
    return runtime;
}

void EditorRuntime::endSessionsBeforeExecute() {
    EditorSessionsPort* sessions = _environment.sessions ? _environment.sessions() : nullptr;
    if (!sessions) return;
    sessions->commitActiveFloatingSelection();
    sessions->commitLayerStyleSession(true);
    sessions->resolveGeneratorSessionForForeignCommand();
    sessions->cancelMaskRefineSession();
    sessions->cancelAppIconReimaginePreview();
    sessions->commitLiquifySession();
}

void EditorRuntime::endSessionsBeforeUndo() {
    EditorSessionsPort* sessions = _environment.sessions ? _environment.sessions() : nullptr;
    if (!sessions) return;
    sessions->commitActiveFloatingSelection();
    sessions->cancelAppIconReimagineSession();
    if (sessions->appIconLooksTabShown()) sessions->closeAppIconAiPanel();
    sessions->cancelMaskRefineSession();
    sessions->commitLiquifySession();
    sessions->cancelGeneratorEdit();
    sessions->closeGeneratePanel();
    sessions->commitLayerStyleSession(false);
    sessions->closeLayerStylePanel();
}

void EditorRuntime::countCommand(const std::string& analyticsName) {
    EditorAnalyticsPort* analytics = _environment.analytics ? _environment.analytics() : nullptr;
    if (analytics) analytics->markActivity();
    // A type first seen without a service is marked seen and never reported.
    const bool isNew = _tracked.insert(analyticsName).second;
    if (isNew && analytics) analytics->trackCommandUsed(analyticsName);
}

HistoryHooks EditorRuntime::makeHooks() {
    // The history is owned by this runtime, so the hooks never outlive it.
    HistoryHooks hooks;
    hooks.onChanged = [this] {
        if (_environment.markProjectDirty) _environment.markProjectDirty();
    };
    hooks.onCanvasSizeChanged = [this] {
        if (_environment.followCanvasSizeChange) _environment.followCanvasSizeChange();
    };
    hooks.beforeExecute = [this] { endSessionsBeforeExecute(); };
    hooks.beforeUndoRedo = [this] { endSessionsBeforeUndo(); };
    hooks.onExecuted = [this](const Command& command) { countCommand(command.analyticsName()); };
    hooks.pageLockFor = [this](const std::optional<std::string>& pageId) -> std::optional<PageLock> {
        EditorSessionsPort* sessions = _environment.sessions ? _environment.sessions() : nullptr;
        if (!sessions || !pageId) return PageLock::none;
        return sessions->pageLockOf(*pageId);
    };
    hooks.onRefused = [this](const std::string& message) {
        if (_showRefusal) _showRefusal(message);
    };
    hooks.currentTag = [this]() -> std::optional<std::string> {
        EditorSessionsPort* sessions = _environment.sessions ? _environment.sessions() : nullptr;
        return sessions ? sessions->activePageId() : std::nullopt;
    };
    hooks.focusPage = [this](const std::string& pageId) {
        if (EditorSessionsPort* sessions = _environment.sessions ? _environment.sessions() : nullptr)
            sessions->focusPageForHistory(pageId);
    };
    return hooks;
}

}  // namespace vd
