// The one holder of the open project's status. It keeps the window title in step, keeps the
// recent files (loaded at start, stored on every change), runs the periodic autosave and hands
// the active session its project binding whenever that changes.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "framework/values/json.h"
#include "state/project/project_state.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vd {

// What the project needs of the document sessions; the session manager attaches itself.
class ProjectSessionsPort {
  public:
    virtual ~ProjectSessionsPort() = default;
    virtual bool hasOpenSessions() const = 0;
    // The name of the live document of the active page.
    virtual std::string activeDocumentName() const = 0;
    virtual void syncActiveBinding(const ProjectState& state) = 0;
    virtual bool hasActivePreviewSession() = 0;
    // Waits for pending stroke bakes, captures the active page and writes the autosave file.
    // Does nothing when no session is active, an edit session opened meanwhile, the project
    // became clean meanwhile or no page holds a layer.
    virtual Task<void> autosaveActive() = 0;
};

// Where the recent files are kept, and whether a listed file still exists.
class RecentFilesStorage {
  public:
    virtual ~RecentFilesStorage() = default;
    virtual Task<std::optional<Json>> read() = 0;
    virtual Task<void> write(Json json) = 0;
    virtual bool fileExists(const std::string& path) = 0;
};

using WindowTitleSink = std::function<void(const std::string& title)>;

// The window title goes here; nowhere by default.
extern const Provider<WindowTitleSink> windowTitleSinkProvider;
// recent/files.json in the application data folder.
extern const Provider<std::shared_ptr<RecentFilesStorage>> recentFilesStorageProvider;

class ProjectNotifier : public Notifier<ProjectState> {
  public:
    static constexpr const char* kApplicationTitle = "Vireldeck";
    static constexpr int64_t kMinAutosaveIntervalSeconds = 5;

    ProjectState build(Ref& ref) override;

    // Every edit counts, also one made while the project is already dirty.
    void markDirty();
    // The project saved at path. With writtenRevision (the editRevision its content was
    // captured at), an edit made after that capture keeps the project dirty.
    void markSaved(const std::string& path, bool recordRecent = true,
                   std::optional<uint64_t> writtenRevision = std::nullopt);
    void markDirtyCleared();
    void reset();
    void restoreSession(OpaqueValue cloud, std::optional<std::string> deviceId, std::optional<std::string> filePath,
                        bool isDirty, std::optional<QDateTime> lastSavedAt);

    // The sessions are used while `lifetime` lives, so either side may be disposed first.
    void attachSessions(ProjectSessionsPort* sessions, std::weak_ptr<const void> lifetime);

    // Grows with every edit; a save compares it with the one its content was captured at.
    uint64_t editRevision() const { return _editRevision; }
    // The window title of the state as it is now, so a listener of a change reads the title of
    // the state it was told about.
    std::string windowTitle() const;
    // One autosave attempt, as a tick of the timer starts it. A tick while an attempt runs is
    // skipped, so two attempts never write the autosave file at once.
    void autosaveTick();
    bool autosaveTimerActive() const { return _timer && _timer->isActive(); }
    int autosaveIntervalMs() const { return _timer ? _timer->interval() : 0; }
    bool recentsLoadFinished() const { return *_loaded; }

  private:
    ProjectSessionsPort* sessions() const { return _sessionsLifetime.expired() ? nullptr : _sessions; }
    void publish(ProjectState next);
    void updateTitle();
    void addRecent(RecentFileEntry entry);
    void trimRecents(int64_t limit);
    void restartTimer(bool enabled, int64_t intervalSeconds);
    Task<void> loadRecents();
    Task<void> storeRecents(std::vector<RecentFileEntry> entries);
    Task<void> runAutosave();

    ProjectSessionsPort* _sessions = nullptr;
    std::weak_ptr<const void> _sessionsLifetime;
    std::shared_ptr<RecentFilesStorage> _storage;
    WindowTitleSink _titleSink;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::shared_ptr<bool> _loaded = std::make_shared<bool>(false);
    std::optional<std::vector<RecentFileEntry>> _storeAfterLoad;
    std::unique_ptr<QTimer> _timer;
    bool _autosaveRunning = false;
    uint64_t _editRevision = 0;
    int64_t _recentsLimit = 10;
};

extern const NotifierProvider<ProjectNotifier> projectProvider;

// The window title of a project: the application title alone without open sessions, else the
// name, "* - " when dirty or " - " when clean, and the application title.
std::string projectWindowTitle(bool hasSessions, const std::string& name, bool isDirty);

}  // namespace vd
