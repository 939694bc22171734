/*
 * Builds the root screen, runs the user's project actions in a queue and carries out the close
 * sequence. Changes in the palette, the project, the undo history, an export or the server status
 * end in rebuild(), which writes the titles and converts the menus again only when their state
 * differs. Opening, creating and saving go through run(), and drain() awaits these actions one
 * after another. Closing stays outside that queue and has its own guard, _closing. Coroutines hold
 * a QPointer or a weak flag and test it after waiting, since the widget may be deleted while they
 * are suspended.
 */
#include "vireldeck_app/app/vireldeck_home.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "framework/async/timeout.h"
#include "framework/logging/log.h"
#include "framework/providers/provider_container.h"
#include "framework/widgets_binding/widget_binding.h"
#include "services/export/state/showcase_export_notifier.h"
#include "services/mcp/lifecycle/mcp_server_notifier.h"
#include "engine/project_archive/saves_in_flight.h"
#include "services/shell/shell_service.h"
#include "services/templates/template_asset_store.h"
#include "state/preferences/app_preferences_notifier.h"
#include "state/services/modal_dialog_tracker.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "ui/dialogs/vireldeck_dialogs.h"
#include "ui/menus/menu_bar_adapter.h"
#include "ui/menus/menu_bar_look.h"
#include "ui/showcase/screen_source/showcase_viewport_drop.h"
#include "ui/widgets/control_font.h"
#include "ui/widgets/modal_drop_scope.h"
#include "ui/widgets/overlay_host.h"
#include "ui/widgets/overlay_route.h"
#include "ui/widgets/toolkit_look.h"
#include "ui/widgets/tessaryn_notice_controller.h"
#include "ui/widgets/tessaryn_notice_host.h"
#include "ui/widgets/theme_change_fade.h"
#include "ui/window/tessaryn_window_title_bar.h"
#include "ui/window/window_manager.h"
#include "vireldeck_app/app/app_exit_gate.h"

#include <QApplication>
#include <QCoro/QCoroFuture>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPromise>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <exception>

namespace vd {

namespace {

// The notice quitting shows while it waits for a save to finish.
class NoticeSavePresenter : public SaveNoticePresenter {
  public:
    // The id returned here is the handle that close() takes later. An empty label gives a notice
    // without a button, and the action is then dropped. A duration of 5 seconds is passed on as
    // 5,000,000 microseconds.
    int show(const QString& text, std::chrono::seconds duration, const QString& actionLabel,
             std::function<void()> action) override {
        std::optional<NoticeAction> noticeAction;
        if (!actionLabel.isEmpty()) noticeAction = NoticeAction{actionLabel, std::move(action)};
        return showTessarynNotice(text, NoticeKind::info, std::move(noticeAction),
                                  std::chrono::duration_cast<std::chrono::microseconds>(duration))
            .id;
    }
    void close(int handle) override { TessarynNoticeController::instance().close(handle); }
};

}  // namespace

VireldeckProjectTitle::VireldeckProjectTitle(ProviderContainer& container, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("vireldeck-project-title"));
    // New colours need a repaint only; the size depends on the text and the dot, not on the
    // palette.
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _primary = palette.textPrimary;
        _secondary = palette.textSecondary;
        update();
    });
    setProject(QString(), false);
}

// The size hint depends on both values, so the layout has to be told as well as the painter; with
// update() alone a longer title would be drawn in the old width and elided.
void VireldeckProjectTitle::setProject(const QString& filePath, bool dirty) {
    _title = vireldeckProjectTitleFor(filePath);
    _dirty = dirty;
    setToolTip(dirty ? localized(QStringLiteral("Unsaved changes")) : QString());
    updateGeometry();
    update();
}

// Must use the same font as paintEvent(), or the text would not fit its own hint. The width is
// rounded up so that a fraction of a pixel does not cause eliding, and 15 is the 8 pixel gap plus
// the 7 pixel dot: a text of 83.2 pixels asks for 84, or 99 when dirty.
QSize VireldeckProjectTitle::sizeHint() const {
    const QFontMetricsF metrics(controlFont(14, 600));
    return {int(std::ceil(metrics.horizontalAdvance(_title))) + (_dirty ? 15 : 0), 20};
}

void VireldeckProjectTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(controlFont(14, 600));
    painter.setPen(QColor::fromRgba(_primary));
    // The dot's space is taken off before the text is elided, so a long title cannot push the dot
    // out of view. At a width of 100 a dirty title gets 85 pixels; text that fills them puts the
    // dot at 93, ending at 100.
    const int dotSpace = _dirty ? 15 : 0;
    const QRect textRect(0, 0, width() - dotSpace, height());
    const QString shown = painter.fontMetrics().elidedText(_title, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (!_dirty) return;
    const double x = painter.fontMetrics().horizontalAdvance(shown) + 8;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(_secondary));
    painter.drawEllipse(QRectF(x, (height() - 7) / 2.0, 7, 7));
}

// Returns a reference to a function-local static, so assigning to it replaces the step for every
// instance until it is assigned again.
std::function<void(WindowManager&)>& VireldeckHome::destroyWindow() {
    static std::function<void(WindowManager&)> destroy = [](WindowManager& window) { window.destroyWindow(); };
    return destroy;
}

// The container, window and project are held by reference and must outlive this widget; the
// destructor still calls the project.
VireldeckHome::VireldeckHome(ProviderContainer& container, WindowManager& window, VireldeckProjectPort& project,
                             VireldeckEditorHooks hooks, QWidget* parent)
    : QWidget(parent), _container(container), _window(window), _project(project), _hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("vireldeck-home"));
    // Before any screen is built: stock widgets take the theme's palette from their first paint.
    installToolkitLook(*this, container);
    setAcceptDrops(true);
    // A project file dropped on the Showcase viewport opens here, as one dropped on the window.
    ShowcaseProjectDrop::install(
        this, [this](const std::string& path) { openPath(QString::fromStdString(path), VireldeckOpenSource::drop); });
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The window's buttons stay at its top edge; the menus sit under them. The bar shows no
    // title: the editor below shows the project's.
    auto* emptyBox = new QWidget();
    emptyBox->setFixedSize(0, 0);
    _titleBar = new TessarynWindowTitleBar(container, window, emptyBox, _hooks.applyUpdate, this);
    column->addWidget(_titleBar);
    _menuBar = new QMenuBar(this);
    // On platforms with a system-wide menu bar Qt would move the menus there; this keeps them in
    // the column under the title bar.
    _menuBar->setNativeMenuBar(false);
    column->addWidget(_menuBar);
    // The editor may build its title more than once and may delete the old ones, so each is
    // remembered by a QPointer, which turns null by itself. A new title gets the project at once
    // rather than waiting for the next rebuild().
    if (_hooks.makeEditor) {
        auto makeTitle = [this]() -> QWidget* {
            auto* title = new VireldeckProjectTitle(_container);
            title->setProject(_project.filePath(), _project.isDirty());
            _editorTitles.emplace_back(title);
            return title;
        };
        column->addWidget(_hooks.makeEditor(makeTitle, this), 1);
    } else {
        column->addStretch(1);
    }

    // Reports whether anything modal is open, from three sources: the tracker, Qt's own modal
    // widget and the overlay routes found below this widget. A route that is closed but not yet
    // deleted does not count.
    _adapter = std::make_unique<MenuBarAdapter>([this] {
        if (ModalDialogTracker::isOpen() || QApplication::activeModalWidget()) return true;
        // Dialogs of the overlay layer are modal for the menus too.
        for (OverlayRoute* route : findChildren<OverlayRoute*>())
            if (!route->isClosed()) return true;
        return false;
    });
    if (OverlayHost* overlay = OverlayHost::install(this))
        _notices = std::make_unique<TessarynNoticeHost>(*overlay, container);

    // The callbacks from here on end in rebuild(), which uses _menuBar and _adapter, so both have
    // to be made before the first watch.
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        QPalette colors = this->palette();
        colors.setColor(QPalette::Window, QColor::fromRgba(palette.background));
        setPalette(colors);
        _menuBar->setStyleSheet(menuBarStyleSheet(palette));
        // The palette is not part of VireldeckMenuState. Without this reset rebuild() would find
        // an equal state and return before converting the menus for the new colours.
        _menusShown.reset();
        rebuild();
    });
    watchProvider(*this, container, mcpServerProvider, [this](const McpServerStatus&) { rebuild(); });
    // The Edit and File menus follow the Showcase's undo steps, a running export and the screen's
    // viewport, which registers once the screen has been built.
    const auto rebuildSoon = [this] { QTimer::singleShot(0, this, [this] { rebuild(); }); };
    // rebuildSoon posts the rebuild with a zero timer, so the hooks are read from the event loop
    // after the notifying code has returned. With this widget as the timer's context, a pending
    // rebuild is dropped when the widget is destroyed.
    ShowcaseLiveSceneRegistry::instance().setOnChanged(rebuildSoon);
    watchProvider(*this, container, showcaseHistoryStateProvider,
                  [rebuildSoon](const HistoryState&) { rebuildSoon(); });
    // The bool passed to the callback is not used; rebuild() asks the busy and canExport hooks
    // itself.
    watchProvider(*this, container,
                  select(showcaseExportProvider,
                         [](const ShowcaseExportState& state) { return state.phase != ShowcaseExportPhase::idle; }),
                  [rebuildSoon](bool) { rebuildSoon(); });
    watchProvider(
        *this, container,
        select(showcaseWorkspaceProvider, [](const ShowcaseWorkspaceState& state) { return state.sessionId; }),
        [rebuildSoon](const std::optional<std::string>&) { rebuildSoon(); });
    // Turning automatic start on while the application runs starts the server at once; turning
    // it off leaves a running server alone.
    watchProvider(*this, container, appPreferencesProvider, [this](const AppPreferences& prefs) {
        // The callback receives the preferences as a whole, so the running check keeps a change to
        // some other preference from asking for a second start.
        if (prefs.mcpAutoStart && !_container.read(mcpServerProvider).running)
            (void)_container.notifier(mcpServerProvider).start();
    });

    // The project is no Qt context that would disconnect by itself, so the callback carries a weak
    // pointer to _alive. That pointer expires when the widget's members are destroyed.
    _project.setOnChanged([this, alive = std::weak_ptr<bool>(_alive)] {
        if (alive.expired()) return;
        rebuild();
    });

    // The window's close requests come here; without this guard the window closes unchecked.
    try {
        _window.setPreventClose(true);
        connect(&_window, &WindowManager::closeRequested, this, [this] { (void)onWindowClose(); });
        // Both routes lead to the same coroutine; if they fire for one close, _closing makes the
        // second call return at once.
        AppExitGate::attachCloseFlow(this, [this] { (void)onWindowClose(); });
    } catch (const std::exception& error) {
        // The exception stops here, so the constructor finishes and the screen is usable without
        // the guard.
        logWarning("[vireldeck]", std::string("the close guard is off - ") + error.what());
    }
    rebuild();
}

// Everything taken back here is held outside this widget and captured a plain pointer to it. A new
// registration in the constructor that does the same needs its counterpart here, or it would call
// into a deleted object.
VireldeckHome::~VireldeckHome() {
    *_alive = false;
    ShowcaseProjectDrop::uninstall(this);
    _project.setOnChanged(nullptr);
    ShowcaseLiveSceneRegistry::instance().setOnChanged(nullptr);
    AppExitGate::detachCloseFlow(this);
    unwatchAll(*this);
}

// Searches from the newest title back, skipping those the editor has deleted since.
VireldeckProjectTitle* VireldeckHome::projectTitle() const {
    for (auto title = _editorTitles.rbegin(); title != _editorTitles.rend(); ++title)
        if (*title) return *title;
    return nullptr;
}

// Brings the titles and menus in line with the project and the hooks. It can be called as often as
// needed once _adapter exists, because the costly menu part is skipped for an unchanged state.
void VireldeckHome::rebuild() {
    // Without this the list would grow by a dead entry each time the editor replaced its title.
    std::erase_if(_editorTitles, [](const QPointer<VireldeckProjectTitle>& title) { return title.isNull(); });
    for (const QPointer<VireldeckProjectTitle>& title : _editorTitles)
        if (title) title->setProject(_project.filePath(), _project.isDirty());
    _window.setTitle(_project.windowTitle());
    // Making the menus anew costs the window tens of milliseconds, and most changes (a title, a
    // dirty mark, another project) leave them as they were.
    VireldeckMenuState state = menuState();
    // An empty _menusShown equals no state, so the first call and the one after a palette change
    // get past this line. The callbacks are not compared; keeping the old ones works because
    // _hooks stays as it was set in the constructor.
    if (state == _menusShown) return;
    _adapter->convert(menus(state), *_menuBar);
    _menusShown = std::move(state);
}

// Takes a snapshot for comparison and for building the menus. A hook that is not set counts as
// false. Whatever the menus depend on must be filled in here, since a change missing from the
// snapshot would not lead to new menus.
VireldeckMenuState VireldeckHome::menuState() {
    VireldeckMenuState state;
    state.mcpRunning = _container.read(mcpServerProvider).running;
    state.busy = _hooks.busy && _hooks.busy();
    state.canExport = _hooks.canExport && _hooks.canExport();
    state.canUndo = _hooks.canUndo && _hooks.canUndo();
    state.canRedo = _hooks.canRedo && _hooks.canRedo();
    state.recents = _recents;
    state.theme = _container.read(appThemeProvider);
    return state;
}

// Most callbacks hold a QPointer and do nothing once the screen is gone. A hook that is not set
// leaves its callback empty, and the item then shows disabled.
std::vector<AppMenu> VireldeckHome::menus(const VireldeckMenuState& state) {
    VireldeckMenuActions a;
    QPointer<VireldeckHome> self(this);
    a.about = [self] {
        if (self) showVireldeckAbout(self, self->_container);
    };
    a.settings = [self] {
        if (self) showVireldeckSettings(self, self->_container);
    };
    // Closes the window instead of ending the application, so quitting from the menu passes
    // through the same close guard and the question about unsaved work.
    a.quit = [self] {
        if (self && self->_window.window()) self->_window.window()->close();
    };
    a.newProject = [self] {
        if (self) self->newProject();
    };
    a.open = [self] {
        if (self) self->openWithDialog();
    };
    a.openRecent = [self](const QString& path) {
        if (self) self->openPath(path, VireldeckOpenSource::recent);
    };
    a.save = [self] {
        if (self) self->save(false);
    };
    a.saveAs = [self] {
        if (self) self->save(true);
    };
    // One hook serves both commands: true exports a video, false saves a single frame.
    if (_hooks.startExport) {
        auto start = _hooks.startExport;
        a.exportVideo = [start] { start(true); };
        a.saveFrame = [start] { start(false); };
    }
    a.savePreset = _hooks.savePreset;
    a.openPreset = _hooks.openPreset;
    if (_hooks.undo) {
        auto undo = _hooks.undo;
        // Asked when the command is chosen, not when the menu is built, because the session may
        // have ended in between.
        auto active = [this] { return _project.hasActiveSession(); };
        a.undo = [undo, active] {
            if (active()) undo(false);
        };
        a.redo = [undo, active] {
            if (active()) undo(true);
        };
    }
    a.setTheme = [self](AppThemeId id) {
        if (self)
            changeThemeWithFade(*self->window(), [&] { self->_container.notifier(appThemeProvider).setTheme(id); });
    };
    a.website = [] { ShellService::openUrl(kVireldeckWebsite); };
    a.contactSupport = [] { ShellService::openUrl(kVireldeckSupportMail); };
    a.aiConnection = _hooks.aiConnection;
    a.checkForUpdates = _hooks.checkForUpdates;
    return buildVireldeckMenus(a, state);
}

// An open requested during a save finds _draining set and only joins the queue; the running
// drain() reaches it later. An action must not wait for another one it passes to run(), since that
// one cannot start before the first has ended. The queue has no lock, so calls belong on the GUI
// thread.
void VireldeckHome::run(std::function<Task<void>()> action) {
    _queue.push_back(std::move(action));
    if (!_draining) (void)drain();
}

// The weak pointer is a local of the coroutine and stays valid when the widget does not. It is
// therefore tested before _queue and _draining are touched after a wait.
Task<void> VireldeckHome::drain() {
    _draining = true;
    const std::weak_ptr<bool> alive = _alive;
    while (!alive.expired() && !_queue.empty()) {
        // The action is moved into a local because the lambda's captures live in the function
        // object, not in the coroutine it starts; they must last until the await below is over.
        // Popping first also lets the action append to the queue while it runs.
        auto action = std::move(_queue.front());
        _queue.pop_front();
        try {
            Task<void> running = action();
            co_await running;
        } catch (const std::exception& error) {
            logWarning("[vireldeck]", std::string("vireldeck: ") + error.what());
        }
    }
    if (!alive.expired()) _draining = false;
}

// Turns the dialog's callback into something a coroutine can await. The promise is shared because
// std::function needs a copyable callable and QPromise can only be moved. Until the dialog
// answers, the caller stays suspended, and with a queued caller all later actions wait too.
Task<VireldeckUnsavedChoice> VireldeckHome::ask(const QString& title) {
    auto promise = std::make_shared<QPromise<int>>();
    promise->start();
    QFuture<int> answer = promise->future();
    askVireldeckUnsaved(this, _container, title, [promise](VireldeckUnsavedChoice choice) {
        promise->addResult(int(choice));
        promise->finish();
    });
    const int choice = co_await answer;
    co_return static_cast<VireldeckUnsavedChoice>(choice);
}

// Gives true when the current project may be replaced or closed. The project decides whether a
// question is needed; this only supplies the dialog, and answers cancel if the screen is gone by
// then.
Task<bool> VireldeckHome::settle() {
    QPointer<VireldeckHome> self(this);
    Task<bool> settled = _project.settleUnsaved([self](const QString& title) -> Task<VireldeckUnsavedChoice> {
        if (!self) co_return VireldeckUnsavedChoice::cancel;
        Task<VireldeckUnsavedChoice> asked = self->ask(title);
        co_return co_await asked;
    });
    co_return co_await settled;
}

void VireldeckHome::openPath(const QString& path, VireldeckOpenSource source) {
    QPointer<VireldeckHome> self(this);
    run([self, path, source]() -> Task<void> {
        // Compared when the action runs, not when it was queued, as an earlier action may have
        // changed the project. Opening the path already open does nothing, not even ask. The
        // comparison is by exact text.
        if (!self || path == self->_project.filePath()) co_return;
        // Only entries of the recent list are checked beforehand. This comes before settle(), so
        // choosing a project that has moved does not first ask about unsaved work.
        if (source == VireldeckOpenSource::recent) {
            Task<bool> resolving = self->_project.resolveRecent(path);
            const bool reachable = co_await resolving;
            if (!self) co_return;
            if (!reachable) {
                Task<void> removing = self->_project.removeRecent(path);
                co_await removing;
                showTessarynNotice(localized(QStringLiteral("That project is no longer where it was.")),
                                   NoticeKind::warning);
                if (self) self->refreshRecents();
                co_return;
            }
        }
        Task<bool> settling = self->settle();
        const bool replace = co_await settling;
        if (!self) co_return;
        if (replace) {
            Task<void> opening = self->_project.open(path, source);
            co_await opening;
        }
        if (self) self->refreshRecents();
    });
}

void VireldeckHome::openWithDialog() {
    QPointer<VireldeckHome> self(this);
    run([self]() -> Task<void> {
        if (!self) co_return;
        // The question comes before the file dialog; when it is refused, no file dialog opens.
        Task<bool> settling = self->settle();
        const bool replace = co_await settling;
        if (!self) co_return;
        if (replace) {
            Task<void> opening = self->_project.openWithDialog();
            co_await opening;
        }
        if (self) self->refreshRecents();
    });
}

void VireldeckHome::newProject() {
    QPointer<VireldeckHome> self(this);
    run([self]() -> Task<void> {
        if (!self) co_return;
        Task<bool> settling = self->settle();
        const bool replace = co_await settling;
        // A refused question leaves the current project in place and ends the action.
        if (!self || !replace) co_return;
        Task<void> making = self->_project.newProject();
        co_await making;
    });
}

// Nothing is replaced here, so settle() is not needed. Being queued, a save waits for an open
// already under way instead of running in the middle of it.
void VireldeckHome::save(bool saveAs) {
    QPointer<VireldeckHome> self(this);
    run([self, saveAs]() -> Task<void> {
        if (!self) co_return;
        Task<void> saving = self->_project.save(saveAs);
        co_await saving;
        if (self) self->refreshRecents();
    });
}

void VireldeckHome::refreshRecents() {
    // The coroutine takes the pointer as a parameter, which is copied into its frame. A capture
    // would be lost when this local lambda goes out of scope, while the load may still be
    // suspended. The reload bypasses the queue, so actions can call it without waiting on
    // themselves.
    auto reload = [](QPointer<VireldeckHome> self) -> Task<void> {
        if (!self) co_return;
        Task<std::vector<QString>> loading = self->_project.loadRecents();
        std::vector<QString> recents = co_await loading;
        if (!self) co_return;
        self->_recents = std::move(recents);
        self->rebuild();
    };
    (void)reload(QPointer<VireldeckHome>(this));
}

namespace {

// Once the launch has settled, the template download cache is pruned, off the first frames' way.
void scheduleTemplateAssetEviction() {
    static constexpr std::chrono::seconds kAfterLaunch{20};
    QTimer::singleShot(kAfterLaunch, qApp, [] {
        // The lambda object is gone once this statement ends, so it must stay without captures.
        // Nobody awaits the task, which is why failures are caught and logged inside it.
        static_cast<void>([]() -> Task<void> {
            try {
                Task<void> evicting = TemplateAssetStore::instance().evictOnce();
                co_await evicting;
            } catch (const std::exception& error) {
                logWarning("[templates]", std::string("TemplateAssetStore: launch eviction failed: ") + error.what());
            }
        }());
    });
}

}  // namespace

void VireldeckHome::afterFirstFrame() {
    QPointer<VireldeckHome> self(this);
    // Without a session there is no unsaved work, so the first project is made without calling
    // settle().
    if (!_project.hasActiveSession()) {
        run([self]() -> Task<void> {
            if (!self) co_return;
            Task<void> making = self->_project.newProject();
            co_await making;
        });
    }
    refreshRecents();
    scheduleTemplateAssetEviction();
    // Each path queues behind the new project above, and asks about unsaved work as any open does.
    if (_hooks.startFileOpen)
        _hooks.startFileOpen([self](const QString& path) {
            if (self) self->openPath(path, VireldeckOpenSource::finder);
        });
}

// A drop claimed by a modal scope is left alone as a whole. Otherwise only the first match opens:
// of a.png, B.VIRELDECK and c.vireldeck, it is B.VIRELDECK.
void VireldeckHome::onDrop(const std::vector<QString>& paths) {
    if (ModalDropScope::isClaimed()) return;
    for (const QString& path : paths) {
        if (!path.toLower().endsWith(QStringLiteral(".vireldeck"))) continue;
        openPath(path, VireldeckOpenSource::drop);
        return;
    }
}

void VireldeckHome::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag with URLs is accepted; the file extension is looked at only after the drop, in
    // onDrop().
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void VireldeckHome::dropEvent(QDropEvent* event) {
    std::vector<QString> paths;
    // URLs that do not point to a local file are left out, since the project is opened by path.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(url.toLocalFile());
    event->acceptProposedAction();
    onDrop(paths);
}

Task<void> VireldeckHome::onWindowClose() {
    // The flag stays set once closing is approved and is cleared only when the user refuses, so
    // that a later request can ask again.
    if (_closing) co_return;
    _closing = true;
    QPointer<VireldeckHome> self(this);

    // Static, so the presenter handed to the wait does not depend on the lifetime of this widget.
    static NoticeSavePresenter notices;
    QFuture<void> saves = SavesInFlight::shared().waitBeforeQuit(notices);
    co_await saves;
    if (!self) co_return;

    // Called after the saves have ended, so the project is judged by their outcome. It is called
    // directly rather than through run(), so the question does not wait behind queued actions.
    Task<bool> settling = self->settle();
    const bool approved = co_await settling;
    if (!self) co_return;
    if (!approved) {
        self->_closing = false;
        co_return;
    }

    // The store flush is bounded; the renderer's disposal runs beside it and logs its own failure.
    std::optional<Task<bool>> flushing;
    if (self->_hooks.settleStores)
        flushing.emplace(withTimeout(self->_hooks.settleStores(), std::chrono::milliseconds(500)));
    // Both tasks are created before either is awaited, so their waits overlap: a flush of 300 ms
    // and a disposal of 400 ms take about 400 ms, not 700. From here to the last line only locals
    // are used, so self needs no test until then.
    std::optional<Task<void>> disposing;
    if (self->_hooks.disposeRenderer) disposing.emplace(self->_hooks.disposeRenderer());
    if (flushing) {
        try {
            // The bool result is not looked at, and an exception is only logged: neither stops the
            // window from closing.
            co_await *flushing;
        } catch (const std::exception& error) {
            logWarning("[quit]", std::string("flushing the JSON stores failed - ") + error.what());
        }
    }
    if (disposing) {
        try {
            co_await *disposing;
        } catch (const std::exception& error) {
            logWarning("[quit]", std::string("disposing the renderer failed - ") + error.what());
        }
    }
    // Approval is given first, so it is in place by the time the window goes. The window is
    // reached through self, hence the last test.
    AppExitGate::approveExit();
    if (self) destroyWindow()(self->_window);
}

}  // namespace vd
