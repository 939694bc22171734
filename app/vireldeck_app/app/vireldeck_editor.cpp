#include "vireldeck_app/app/vireldeck_editor.h"

#include "commands/history/history_state.h"
#include "commands/routing/undo_routing.h"
#include "framework/providers/provider_container.h"
#include "services/analytics/analytics_service.h"
#include "services/export/state/showcase_export_notifier.h"
#include "engine/image/compare_before_image_cache/compare_before_image_cache.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/documents/panels/panel_state.h"
#include "state/documents/studio_frame/studio_frame_state.h"
#include "state/documents/tools/selection_state.h"
#include "state/documents/viewport/viewport_notifier.h"
#include "state/edit_gate/editor_command_bridge.h"
#include "state/edit_gate/editor_sessions_port.h"
#include "state/project/project_notifier.h"
#include "state/services/analytics_providers.h"
#include "state/sessions/document_session_manager.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "state/showcase/histories/showcase_histories.h"
#include "ui/showcase/export_panel/showcase_export_actions.h"
#include "ui/showcase/presets/showcase_preset_actions.h"
#include "ui/showcase/screen/showcase_screen.h"
#include "ui/showcase/screen/showcase_standalone_host.h"

#include <QTimer>

namespace vd {
namespace {

// The compare key of the page a session list shows, or none without an active session.
std::optional<std::string> shownPageKey(const DocumentSessionList& sessions) {
    const DocumentSession* active = sessions.activeOrNull();
    if (!active || active->activePageId.empty()) return std::nullopt;
    return CompareBeforeImageCache::keyFor(active->id, active->activePageId);
}

// The shown page's before-image, once per session and page; the capture's flatten warms what the
// page draws before it paints.
void captureShownPage(ProviderContainer& container) {
    const std::optional<std::string> key = shownPageKey(container.read(documentSessionManagerProvider));
    if (!key) return;
    static_cast<void>(
        CompareBeforeImageCache::instance().captureIfAbsent(*key, container.read(editorDocumentProvider)));
}

}  // namespace

class VireldeckEditor::Analytics : public EditorAnalyticsPort {
  public:
    explicit Analytics(std::shared_ptr<AnalyticsService> service) : _service(std::move(service)) {}
    void markActivity() override { _service->markActivity(); }
    void trackCommandUsed(const std::string& name) override { static_cast<void>(_service->trackCommandUsed(name)); }

  private:
    std::shared_ptr<AnalyticsService> _service;
};

VireldeckEditor::VireldeckEditor(ProviderContainer& container, std::function<void(const std::string&)> onNotice)
    : _container(container),
      _studioEdits(std::make_unique<AppIconStudioControllerEdits>(container.notifier(appIconStudioProvider))),
      _sessions(makeEditorSessionsPort(container)) {
    if (std::shared_ptr<AnalyticsService> service = container.read(analyticsServiceProvider))
        _analytics = std::make_unique<Analytics>(std::move(service));
    EditorRuntimeEnvironment environment;
    environment.makeHistory = [&container] {
        return std::make_shared<HistoryManager>(container.notifier(historyStateProvider));
    };
    environment.markProjectDirty = [&container] { container.notifier(projectProvider).markDirty(); };
    // A step that changed the canvas size takes the compare view's before-image again.
    environment.followCanvasSizeChange = [&container] {
        container.notifier(compareModeProvider).followCanvasRemap(std::nullopt);
    };
    environment.sessions = [this] { return _sessions.get(); };
    environment.analytics = [this] { return static_cast<EditorAnalyticsPort*>(_analytics.get()); };
    environment.readCommandContext = [this, &container] {
        return CommandContext{.document = &container.notifier(editorDocumentProvider),
                              .selection = &container.notifier(selectionProvider),
                              .selectionMask = &container.notifier(selectionMaskProvider),
                              .selectionTargetLayer = &container.notifier(selectionTargetLayerIdProvider),
                              .appIconStudio = _studioEdits.get(),
                              .studioFrame = &container.notifier(studioFrameProvider),
                              .viewport = &container.notifier(viewportProvider),
                              .pages = &container.notifier(documentSessionManagerProvider)};
    };
    environment.publishCommandBridge = [&container](const CommandContext& context) {
        container.notifier(editorCommandBridgeProvider).publish(context);
    };
    _runtime = EditorRuntime::create(std::move(environment), std::move(onNotice));
    // The one undo history of the editor, shared by every document session.
    container.notifier(documentSessionManagerProvider).setHistoryManager(_runtime->historyManager().get());
    // The list names the page before the session is hydrated with it: the capture waits for the
    // page to be shown.
    _pageShown = container.listen(
        select(documentSessionManagerProvider, shownPageKey),
        [&container, alive = std::weak_ptr<bool>(_alive)](const std::optional<std::string>&,
                                                          const std::optional<std::string>& key) {
            if (!key) return;
            QTimer::singleShot(0, [&container, alive] {
                if (alive.lock()) captureShownPage(container);
            });
        },
        ListenOptions{.fireImmediately = true});
}

VireldeckEditor::~VireldeckEditor() {
    _container.notifier(documentSessionManagerProvider).setHistoryManager(nullptr);
}

QWidget* VireldeckEditor::makeScreen(std::function<QWidget*()> makeTitle, QWidget* parent) {
    _host = new ShowcaseStandaloneHost(_container, commandContext(), std::move(makeTitle), parent);
    return _host;
}

bool VireldeckEditor::canUndo(bool redo) const {
    const std::optional<std::string> session = _container.notifier(documentSessionManagerProvider).activeSessionId();
    if (!session) return false;
    HistoryManager& history = _container.read(showcaseHistoriesProvider)->forSession(*session);
    return redo ? !history.redoStack().empty() : !history.undoStack().empty();
}

void VireldeckEditor::undo(bool redo) {
    const std::optional<std::string> session = _container.notifier(documentSessionManagerProvider).activeSessionId();
    if (!session) return;
    HistoryManager& history = _container.read(showcaseHistoriesProvider)->forSession(*session);
    if (redo)
        static_cast<void>(performRedo(_container, history, commandContext()));
    else
        static_cast<void>(performUndo(_container, history, commandContext()));
}

bool VireldeckEditor::canExport() const {
    return ShowcaseLiveSceneRegistry::instance().live() != nullptr;
}

bool VireldeckEditor::exporting() const {
    return _container.read(showcaseExportProvider).phase != ShowcaseExportPhase::idle;
}

void VireldeckEditor::startExport(bool video) {
    ShowcaseLiveScene* live = ShowcaseLiveSceneRegistry::instance().live();
    if (!live) return;
    const ShowcaseExportKind kind = video ? ShowcaseExportKind::video : ShowcaseExportKind::frame;
    static_cast<void>(runShowcaseExport(_container, kind, live, dynamic_cast<QObject*>(live)));
}

void VireldeckEditor::savePreset() {
    static_cast<void>(saveShowcasePreset(_container));
}

void VireldeckEditor::openPreset() {
    // The step goes to the edit scope of the screen on show.
    if (_host && _host->screen()) static_cast<void>(openShowcasePreset(_container, _host->screen()));
}

}  // namespace vd
