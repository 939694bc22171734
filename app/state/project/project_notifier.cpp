/*
 * Tracks the open project's path, unsaved changes and recent files, and acts when they change.
 * Edits, saves and session switches build a new ProjectState and pass it to publish, which sets it
 * and then informs the attached sessions if their part of it changed; the title is refreshed
 * afterwards. Recent files load once after build, and a list changed before that load ends waits
 * in _storeAfterLoad to be merged. Callbacks and coroutines that may run late share the _alive
 * flag and check it before touching the notifier.
 */
#include "state/project/project_notifier.h"

#include "core/config/preference_store_provider.h"
#include "framework/logging/log.h"
#include "framework/prefs/preference_store.h"
#include "framework/storage/json_file_store.h"
#include "state/preferences/editing_prefs_notifier.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace vd {
namespace {

constexpr const char* kTag = "project";

// An older version kept the list as a string list preference; it is taken over once.
constexpr const char* kLegacyRecentsKey = "tessaryn_recent_files";

class JsonRecentFilesStorage final : public RecentFilesStorage {
  public:
    explicit JsonRecentFilesStorage(std::shared_ptr<PreferenceStore> preferences)
        : _preferences(std::move(preferences)),
          _store("recent", "files.json", _preferences.get(), kLegacyRecentsKey,
                 [](const PreferenceStore& prefs) -> std::optional<Json> {
                     // Wraps the old list in the same {"files": [...]} shape that loadRecents
                     // reads; fromStored accepts its bare paths. A missing or empty list yields
                     // nothing to take over.
                     const auto list = prefs.getStringList(kLegacyRecentsKey);
                     if (!list || list->empty()) return std::nullopt;
                     Json object = Json::object();
                     object["files"] = *list;
                     return object;
                 }) {}

    Task<std::optional<Json>> read() override {
        auto reading = _store.read();
        auto result = co_await reading;
        co_return result.json;
    }
    Task<void> write(Json json) override {
        auto writing = _store.write(std::move(json));
        co_await writing;
    }
    bool fileExists(const std::string& path) override {
        // With an error code the check returns false instead of throwing, for example when a
        // folder can't be read. Directories don't count as files.
        std::error_code error;
        return !path.empty() && std::filesystem::is_regular_file(path, error);
    }

  private:
    // Must stay declared before _store, which receives the raw pointer during construction;
    // holding the shared pointer keeps that store alive as long as _store.
    std::shared_ptr<PreferenceStore> _preferences;
    JsonFileStore _store;
};

// The title strips the product's own extension as well as the editor's.
std::string titleName(const ProjectState& state, const std::string& documentName) {
    if (!state.filePath || state.filePath->empty()) return documentName;
    auto name = state.displayName();
    static const std::string kProductExtension = ".vireldeck";
    if (name.size() >= kProductExtension.size()) {
        auto tail = name.substr(name.size() - kProductExtension.size());
        // The parameter is unsigned char because tolower is undefined for negative values, which
        // bytes of non-ASCII names can be.
        std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
        if (tail == kProductExtension) name.resize(name.size() - kProductExtension.size());
    }
    return name;
}

}  // namespace

const Provider<WindowTitleSink> windowTitleSinkProvider([](Ref&) -> WindowTitleSink {
    return [](const std::string&) {};
});

const Provider<std::shared_ptr<RecentFilesStorage>> recentFilesStorageProvider(
    [](Ref& ref) -> std::shared_ptr<RecentFilesStorage> {
        return std::make_shared<JsonRecentFilesStorage>(ref.read(preferenceStoreProvider));
    });

const NotifierProvider<ProjectNotifier> projectProvider;

// For example, "Plan" with unsaved changes gives "Plan* - Vireldeck", and "Plan - Vireldeck" when
// clean.
std::string projectWindowTitle(bool hasSessions, const std::string& name, bool isDirty) {
    if (!hasSessions) return ProjectNotifier::kApplicationTitle;
    std::string title = name;
    title.append(isDirty ? "* - " : " - ");
    title.append(ProjectNotifier::kApplicationTitle);
    return title;
}

ProjectState ProjectNotifier::build(Ref& ref) {
    _storage = ref.read(recentFilesStorageProvider);
    _titleSink = ref.read(windowTitleSinkProvider);
    // Captured by value, so the flag can still be read after the notifier is gone.
    auto alive = _alive;
    ref.onDispose([this, alive] {
        *alive = false;
        if (_timer) _timer->stop();
    });
    const auto& prefs = ref.read(editingPrefsProvider);
    // A negative limit counts as 0. Later code casts the limit to size_t for resize, where -1
    // would turn into a huge size.
    _recentsLimit = std::max<int64_t>(0, prefs.recentFilesLimit);
    ref.listen(editingPrefsProvider, [this](const EditingPrefs& previous, const EditingPrefs& next) {
        if (previous.autoSaveEnabled != next.autoSaveEnabled ||
            previous.autoSaveIntervalSeconds != next.autoSaveIntervalSeconds)
            restartTimer(next.autoSaveEnabled, next.autoSaveIntervalSeconds);
        const auto limit = std::max<int64_t>(0, next.recentFilesLimit);
        const auto before = _recentsLimit;
        _recentsLimit = limit;
        // Only a lower limit needs work: entries already dropped can't be brought back by raising
        // it.
        if (limit < before) trimRecents(limit);
    });
    restartTimer(prefs.autoSaveEnabled, prefs.autoSaveIntervalSeconds);
    // The load publishes, so it starts once this build has returned its first state.
    if (_storage)
        QTimer::singleShot(0, [this, alive] {
            if (*alive) (void)loadRecents();
        });
    return {};
}

// The weak pointer doesn't keep the sessions alive. Once it expires, or if it was empty from the
// start, sessions() returns null and callers go on without a port.
void ProjectNotifier::attachSessions(ProjectSessionsPort* sessions, std::weak_ptr<const void> lifetime) {
    _sessions = sessions;
    _sessionsLifetime = std::move(lifetime);
}

void ProjectNotifier::publish(ProjectState next) {
    // Compared before setState replaces the old state. Recent files aren't part of the binding, so
    // changing only them doesn't reach the sessions.
    const bool bindingChanged = !state().sameBinding(next);
    setState(std::move(next));
    if (auto* port = sessions(); bindingChanged && port) port->syncActiveBinding(state());
}

std::string ProjectNotifier::windowTitle() const {
    auto* port = sessions();
    const bool hasSessions = port && port->hasOpenSessions();
    const auto name = hasSessions ? titleName(state(), port->activeDocumentName()) : std::string();
    return projectWindowTitle(hasSessions, name, state().isDirty);
}

void ProjectNotifier::updateTitle() {
    // By now the new state is published, so a sink or port that throws is logged rather than
    // breaking off the edit or save that led here.
    try {
        if (_titleSink) _titleSink(windowTitle());
    } catch (const std::exception& error) {
        logWarning(kTag, std::string("Window title not set: ") + error.what());
    }
}

void ProjectNotifier::markDirty() {
    // Counted before the early return, because a save may be under way while the project is
    // already dirty and must notice this edit too.
    ++_editRevision;
    if (state().isDirty) return;
    publish(state().copyWith(std::nullopt, true));
    updateTitle();
}

void ProjectNotifier::markSaved(const std::string& path, bool recordRecent, std::optional<uint64_t> writtenRevision) {
    const auto now = QDateTime::currentDateTime();
    // If the content was captured at revision 7 and an edit has since made it 8, the project stays
    // dirty although the file was written. Without a revision the save counts as complete.
    const bool editedSince = writtenRevision && *writtenRevision != _editRevision;
    // The last two flags clear cloud and deviceId, so a project saved to a path is bound to that
    // path alone.
    publish(state().copyWith(path, editedSince, now, std::nullopt, std::nullopt, std::nullopt, false, true, true));
    if (recordRecent) addRecent(RecentFileEntry{path, RecentFileEntry::nameFromPath(path), std::nullopt, now});
    updateTitle();
}

void ProjectNotifier::markDirtyCleared() {
    // The closing true clears filePath, while cloud and deviceId stay: the project is clean but
    // has no local file.
    publish(state().copyWith(std::nullopt, false, QDateTime::currentDateTime(), std::nullopt, std::nullopt,
                             std::nullopt, true));
    updateTitle();
}

void ProjectNotifier::reset() {
    ProjectState next;
    // The recent files belong to the application rather than to one project, so they are carried
    // over; the other fields return to their defaults.
    next.recentFiles = state().recentFiles;
    publish(std::move(next));
    updateTitle();
}

void ProjectNotifier::restoreSession(OpaqueValue cloud, std::optional<std::string> deviceId,
                                     std::optional<std::string> filePath, bool isDirty,
                                     std::optional<QDateTime> lastSavedAt) {
    ProjectState next;
    next.filePath = std::move(filePath);
    next.isDirty = isDirty;
    next.lastSavedAt = std::move(lastSavedAt);
    next.recentFiles = state().recentFiles;
    next.cloud = std::move(cloud);
    next.deviceId = std::move(deviceId);
    publish(std::move(next));
    updateTitle();
}

void ProjectNotifier::addRecent(RecentFileEntry entry) {
    if (!*_alive) return;
    // Autosave files are never listed, wherever their "/autosave/" folder lies.
    if (entry.path.find("/autosave/") != std::string::npos) return;
    auto list = state().recentFiles;
    auto same = std::find_if(list.begin(), list.end(), [&](const RecentFileEntry& e) { return e.path == entry.path; });
    if (same != list.end()) {
        // markSaved passes no thumbnail, so the one from the earlier entry is kept.
        if (!entry.thumbnailPath) entry.thumbnailPath = same->thumbnailPath;
        list.erase(same);
    }
    list.insert(list.begin(), std::move(entry));
    // With a limit of 3, adding b to [a, b, c] gives [b, a, c], and adding d then gives [d, b, a].
    // A limit of 0 leaves the list empty.
    if (static_cast<int64_t>(list.size()) > _recentsLimit) list.resize(static_cast<size_t>(_recentsLimit));
    publish(state().copyWith(std::nullopt, std::nullopt, std::nullopt, list));
    (void)storeRecents(std::move(list));
}

void ProjectNotifier::trimRecents(int64_t limit) {
    auto list = state().recentFiles;
    if (static_cast<int64_t>(list.size()) <= limit) return;
    list.resize(static_cast<size_t>(limit));
    publish(state().copyWith(std::nullopt, std::nullopt, std::nullopt, list));
    (void)storeRecents(std::move(list));
}

Task<void> ProjectNotifier::loadRecents() {
    // Local copies of the shared pointers outlive the notifier if it goes away during an await;
    // members may be used only after *alive has been checked.
    auto alive = _alive;
    auto loaded = _loaded;
    auto storage = _storage;
    std::vector<RecentFileEntry> kept;
    bool changed = false;
    try {
        auto reading = storage->read();
        auto json = co_await reading;
        if (!*alive) co_return;
        std::vector<std::string> texts;
        if (json && json->is_object() && json->contains("files") && (*json)["files"].is_array())
            for (const auto& item : (*json)["files"])
                if (item.is_string()) texts.push_back(item.get<std::string>());
        for (const auto& text : texts) {
            auto entry = RecentFileEntry::fromStored(text);
            if (storage->fileExists(entry.path)) {
                kept.push_back(std::move(entry));
            } else {
                // Marks that a vanished file was left out, so the shorter list is written back
                // below.
                changed = true;
            }
        }
    } catch (const std::exception& error) {
        logWarning(kTag, std::string("recent files load failed: ") + error.what());
    }
    if (!*alive) co_return;
    *loaded = true;
    // The loaded flag is already set here; otherwise storeRecents would put the list aside again
    // instead of writing it.
    if (_storeAfterLoad) {
        // An entry added while loading goes in front of the stored ones.
        auto pending = std::move(*_storeAfterLoad);
        // Moving the value out leaves the optional engaged, so it has to be reset explicitly.
        _storeAfterLoad.reset();
        for (auto& entry : kept)
            if (std::none_of(pending.begin(), pending.end(),
                             [&](const RecentFileEntry& e) { return e.path == entry.path; }))
                pending.push_back(entry);
        // With [b] pending, [a, b, c] stored and a limit of 2, the merge gives [b, a, c] and the
        // cut leaves [b, a].
        if (static_cast<int64_t>(pending.size()) > _recentsLimit) pending.resize(static_cast<size_t>(_recentsLimit));
        publish(state().copyWith(std::nullopt, std::nullopt, std::nullopt, pending));
        auto storing = storeRecents(std::move(pending));
        co_await storing;
        co_return;
    }
    publish(state().copyWith(std::nullopt, std::nullopt, std::nullopt, kept));
    if (changed) {
        auto storing = storeRecents(std::move(kept));
        co_await storing;
    }
}

Task<void> ProjectNotifier::storeRecents(std::vector<RecentFileEntry> entries) {
    // The store refuses to write before it has been read, so a change made while the list loads
    // is written once the load ends.
    if (!*_loaded) {
        // Replacing an earlier waiting list loses nothing, since each one is a complete list built
        // from the current state.
        _storeAfterLoad = std::move(entries);
        co_return;
    }
    Json files = Json::array();
    // Each entry is saved as a string holding its JSON, not as a nested object, because
    // loadRecents accepts only strings.
    for (const auto& entry : entries) files.push_back(entry.toJson().dump());
    Json document = Json::object();
    document["files"] = std::move(files);
    auto storage = _storage;
    try {
        auto writing = storage->write(std::move(document));
        co_await writing;
    } catch (const std::exception& error) {
        logWarning(kTag, std::string("could not save recent files: ") + error.what());
    }
}

void ProjectNotifier::restartTimer(bool enabled, int64_t intervalSeconds) {
    if (_timer) _timer->stop();
    if (!enabled) return;
    if (!_timer) {
        _timer = std::make_unique<QTimer>();
        QObject::connect(_timer.get(), &QTimer::timeout, [this] { autosaveTick(); });
    }
    // A stored interval of zero or less would fire on every turn of the event loop.
    const auto seconds = std::max(intervalSeconds, kMinAutosaveIntervalSeconds);
    // The wait is held between 5 seconds and a day: 2 becomes 5000 ms, and the upper bound of
    // 86,400,000 ms still fits an int.
    _timer->start(static_cast<int>(std::min<int64_t>(seconds, 24 * 3600) * 1000));
}

void ProjectNotifier::autosaveTick() {
    // A skipped tick isn't made up for; the next attempt comes with the next timeout.
    if (_autosaveRunning) return;
    auto* port = sessions();
    if (!state().isDirty || !port || port->hasActivePreviewSession()) return;
    (void)runAutosave();
}

Task<void> ProjectNotifier::runAutosave() {
    _autosaveRunning = true;
    auto alive = _alive;
    // Clears the running flag however the coroutine ends, by return or by exception; left set, it
    // would block all later ticks. It checks alive because the notifier may be gone by then.
    struct Done {
        ProjectNotifier* self;
        std::shared_ptr<bool> alive;
        ~Done() {
            if (*alive) self->_autosaveRunning = false;
        }
    } done{this, alive};
    auto* port = sessions();
    if (!port) co_return;
    auto attempt = port->autosaveActive();
    co_await attempt;
}

}  // namespace vd
