/*
 * Keeps two newest-first lists of recently used paths in memory and mirrors them to a JSON file.
 * The first build() or add() starts a single read, whose result is merged beneath whatever was
 * added meanwhile. Each add changes the state at once and starts a save that waits for the read
 * and for the save before it. The background tasks share ownership of the state, so they can
 * finish after the notifier is gone.
 */
#include "services/showcase/media/showcase_recent_media.h"

#include "framework/logging/log.h"
#include "framework/values/hash_combine.h"
#include "framework/async/one_shot_gate.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {
namespace {

// Tolerates any file content: a missing key, a wrong type or an empty text is skipped, leaving a
// shorter or empty list.
std::vector<std::string> textsOf(const Json& json, const char* key) {
    std::vector<std::string> out;
    if (!json.is_object()) return out;
    const auto member = json.find(key);
    if (member == json.end() || !member->is_array()) return out;
    for (const Json& item : *member) {
        if (item.is_string() && !item.get_ref<const std::string&>().empty()) out.push_back(item.get<std::string>());
    }
    return out;
}

}  // namespace

ShowcaseRecentMedia ShowcaseRecentMedia::withList(ShowcaseRecentKind kind, std::vector<std::string> entries) const {
    ShowcaseRecentMedia copy = *this;
    (kind == ShowcaseRecentKind::screen ? copy.screen : copy.icons) = std::move(entries);
    return copy;
}

size_t ShowcaseRecentMedia::hash() const {
    size_t h = 0;
    for (const std::string& s : screen) h = hashCombine(h, std::hash<std::string>{}(s));
    // Mixing in each length marks where one list stops; otherwise a path held only in screen would
    // hash the same as that path held only in icons.
    h = hashCombine(h, screen.size());
    for (const std::string& s : icons) h = hashCombine(h, std::hash<std::string>{}(s));
    return hashCombine(h, icons.size());
}

Json ShowcaseRecentMedia::toJson() const {
    Json json = Json::object();
    json["screen"] = screen;
    json["icons"] = icons;
    return json;
}

ShowcaseRecentMedia ShowcaseRecentMedia::fromJson(const Json& json) {
    return ShowcaseRecentMedia{textsOf(json, "screen"), textsOf(json, "icons")};
}

// Puts the path first, drops its older copy and cuts the list at the limit: a, b, c with b added
// becomes b, a, c.
std::vector<std::string> showcaseRecentWith(const std::vector<std::string>& list, const std::string& path) {
    std::vector<std::string> out{path};
    for (const std::string& entry : list) {
        if (out.size() >= ShowcaseRecentMedia::kMaxEntries) break;
        if (entry != path) out.push_back(entry);
    }
    return out;
}

struct ShowcaseRecentMediaNotifier::Shared {
    std::unique_ptr<JsonFileStore> store;
    ShowcaseRecentMedia state{};
    // Cleared by the destructor; a read that finishes later then leaves the state alone.
    bool alive = true;
    bool loading = false;
    std::shared_ptr<OneShotGate> loaded = std::make_shared<OneShotGate>();
    std::exception_ptr loadError{};
    // Starts open so that the first save has no predecessor to wait for.
    std::shared_ptr<OneShotGate> lastSave = OneShotGate::opened();
};

namespace {

using Shared = ShowcaseRecentMediaNotifier::Shared;

Task<void> loadRecent(std::shared_ptr<Shared> shared) {
    try {
        Task<JsonStoreRead> reading = shared->store->read();
        const JsonStoreRead read = co_await reading;
        if (read.json && shared->alive) {
            ShowcaseRecentMedia loaded = ShowcaseRecentMedia::fromJson(*read.json);
            // What was added before the file was read stays on top, in its order.
            for (ShowcaseRecentKind kind : {ShowcaseRecentKind::screen, ShowcaseRecentKind::icon}) {
                const std::vector<std::string> early = shared->state.list(kind);
                std::vector<std::string> merged = loaded.list(kind);
                // Walks backwards because each step puts its entry on top: early x, y over a
                // loaded a gives y, a and then x, y, a.
                for (auto it = early.rbegin(); it != early.rend(); ++it) merged = showcaseRecentWith(merged, *it);
                loaded = loaded.withList(kind, std::move(merged));
            }
            shared->state = std::move(loaded);
        }
    } catch (...) {
        shared->loadError = std::current_exception();
    }
    // Opened after a failed read too, or saves and settled() would wait for ever.
    shared->loaded->open();
}

Task<void> saveRecent(std::shared_ptr<Shared> shared) {
    auto mine = std::make_shared<OneShotGate>();
    // The swap comes before the first wait, so saves queue in the order they were started and
    // writes do not overlap.
    std::shared_ptr<OneShotGate> previous = std::exchange(shared->lastSave, mine);
    co_await *shared->loaded;
    co_await *previous;
    if (shared->loadError) {
        try {
            std::rethrow_exception(shared->loadError);
        } catch (const std::exception& error) {
            logDebug("showcase recent media load failed", error.what());
        } catch (...) {
            logDebug("showcase recent media load failed", "unknown error");
        }
    }
    try {
        // The state is read only now, after both waits, so the write includes the loaded entries
        // and any later adds.
        Task<void> writing = shared->store->write(shared->state.toJson());
        co_await writing;
    } catch (const std::exception& error) {
        logDebug("could not save showcase recent media", error.what());
    }
    // Reached after a logged write failure as well, so one bad save does not block the next.
    mine->open();
}

}  // namespace

ShowcaseRecentMediaNotifier::ShowcaseRecentMediaNotifier(std::unique_ptr<JsonFileStore> store)
    : _shared(std::make_shared<Shared>()) {
    _shared->store = std::move(store);
}

ShowcaseRecentMediaNotifier::~ShowcaseRecentMediaNotifier() {
    _shared->alive = false;
}

const ShowcaseRecentMedia& ShowcaseRecentMediaNotifier::state() const {
    return _shared->state;
}

ShowcaseRecentMedia ShowcaseRecentMediaNotifier::build() {
    // The flag is never reset, so each notifier reads the file once however often this is called.
    // The return value is an empty start; loaded entries appear through state().
    if (!_shared->loading) {
        _shared->loading = true;
        (void)loadRecent(_shared);
    }
    return {};
}

void ShowcaseRecentMediaNotifier::add(ShowcaseRecentKind kind, const std::string& path) {
    if (path.empty()) return;
    // A save waits for the read, so the read must have begun.
    (void)build();
    _shared->state = _shared->state.withList(kind, showcaseRecentWith(_shared->state.list(kind), path));
    (void)saveRecent(_shared);
}

// Waits for the read, then for the newest save at that moment, which covers the earlier ones
// because each waits for its predecessor. The local pointer keeps the shared state alive if the
// notifier goes away.
Task<void> ShowcaseRecentMediaNotifier::settled() {
    std::shared_ptr<Shared> shared = _shared;
    co_await *shared->loaded;
    std::shared_ptr<OneShotGate> last = shared->lastSave;
    co_await *last;
}

}  // namespace vd
