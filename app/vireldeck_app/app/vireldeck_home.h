// The root screen: the title bar, the menu bar and, below them, the editor, inside a file drop
// target. It runs the project-level actions of the user one after another and guards the
// window's close.
#pragma once

#include "vireldeck_app/app/vireldeck_menus.h"
#include "vireldeck_app/app/vireldeck_project_port.h"

#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenuBar;

namespace vd {

class MenuBarAdapter;
class ProviderContainer;
class TessarynNoticeHost;
class TessarynWindowTitleBar;
class WindowManager;

// What the editor below the title bar offers the menus; empty until the editor is there.
struct VireldeckEditorHooks {
    std::function<bool()> canExport;
    std::function<bool()> busy;
    std::function<bool()> canUndo;
    std::function<bool()> canRedo;
    std::function<void(bool redo)> undo;
    std::function<void(bool video)> startExport;
    std::function<void()> savePreset;
    std::function<void()> openPreset;
    std::function<void()> aiConnection;
    // The editor below the title bar, titled by what makeTitle builds; a placeholder without it.
    std::function<QWidget*(std::function<QWidget*()> makeTitle, QWidget* parent)> makeEditor;
    std::function<void()> checkForUpdates;
    std::function<void()> applyUpdate;
    // Disposes the 3D renderer when it was started; awaited while the window closes.
    std::function<Task<void>()> disposeRenderer;
    // Waits for JSON file writes in flight; bounded by the close flow.
    std::function<Task<void>()> settleStores;
    // Starts handing over the files the desktop asks to open (those asked for before, then each
    // new one); called once, after the first frame.
    std::function<void(std::function<void(const QString& path)> open)> startFileOpen;
};

// Writes the product project's title and its unsaved-changes dot.
class VireldeckProjectTitle : public QWidget {
    Q_OBJECT
  public:
    VireldeckProjectTitle(ProviderContainer& container, QWidget* parent = nullptr);
    void setProject(const QString& filePath, bool dirty);
    QString title() const { return _title; }
    bool showsDirtyDot() const { return _dirty; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString _title;
    bool _dirty = false;
    uint32_t _primary = 0xFFFFFFFF;
    uint32_t _secondary = 0xFF999999;
};

class VireldeckHome : public QWidget {
    Q_OBJECT
  public:
    VireldeckHome(ProviderContainer& container, WindowManager& window, VireldeckProjectPort& project,
                  VireldeckEditorHooks hooks, QWidget* parent = nullptr);
    ~VireldeckHome() override;

    // Queued behind every earlier action; a failure is logged and the next action still runs.
    void run(std::function<Task<void>()> action);
    void openPath(const QString& path, VireldeckOpenSource source);
    void openWithDialog();
    void newProject();
    void save(bool saveAs = false);
    void refreshRecents();
    // Opens the first dropped project file, if any (case-insensitive ".vireldeck").
    void onDrop(const std::vector<QString>& paths);

    // The window's close request: wait for saves, ask about unsaved work, settle the stores and
    // the renderer, then destroy the window. A second request while one runs is ignored.
    Task<void> onWindowClose();
    bool closing() const { return _closing; }

    // Done after the first frame: a new project when no document is open, the recents, then
    // the files the desktop asks to open.
    void afterFirstFrame();

    VireldeckMenuState menuState();
    std::vector<AppMenu> menus(const VireldeckMenuState& state);
    QMenuBar* menuBar() const { return _menuBar; }
    TessarynWindowTitleBar* titleBar() const { return _titleBar; }
    // The project title the editor shows; null while there is no editor.
    VireldeckProjectTitle* projectTitle() const;
    const std::vector<QString>& recents() const { return _recents; }
    // True while no queued action runs or waits.
    bool idle() const { return !_draining && _queue.empty(); }

    // Replaced in tests; the default turns close prevention off and closes the window.
    static std::function<void(WindowManager&)>& destroyWindow();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    Task<void> drain();
    Task<bool> settle();
    Task<VireldeckUnsavedChoice> ask(const QString& title);
    void rebuild();

    ProviderContainer& _container;
    WindowManager& _window;
    VireldeckProjectPort& _project;
    VireldeckEditorHooks _hooks;
    // What the menu bar shows menus for; none until they are built and after the palette changes.
    std::optional<VireldeckMenuState> _menusShown;
    std::unique_ptr<MenuBarAdapter> _adapter;
    std::unique_ptr<TessarynNoticeHost> _notices;
    QMenuBar* _menuBar = nullptr;
    TessarynWindowTitleBar* _titleBar = nullptr;
    std::vector<QPointer<VireldeckProjectTitle>> _editorTitles;
    std::vector<QString> _recents;
    std::deque<std::function<Task<void>()>> _queue;
    bool _draining = false;
    bool _closing = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vd
