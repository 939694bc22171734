#include "services/showcase/media/showcase_recent_media.h"

#include "framework/logging/log.h"
#include "framework/values/hash_combine.h"
#include "services/showcase/renderer/showcase_gate.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {
namespace {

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

std::vector<std::string> showcaseRecentWith(const std::vector<std::string>& list, const std::string& path) {
    std::vector<std::string> out{path};
    for (const std::string& entry : list) {
        if (out.size() >= ShowcaseRecentMedia::kMaxEntries) break;
        if (entry != path) out.push_back(entry);
    }
    return out;
}

struct ShowcaseRecentMediaNotifier::Flags {
    bool alive = true;
    std::shared_ptr<ShowcaseGate> loaded = std::make_shared<ShowcaseGate>();
    std::exception_ptr loadError{};
    std::shared_ptr<ShowcaseGate> lastSave = ShowcaseGate::opened();
};

ShowcaseRecentMediaNotifier::ShowcaseRecentMediaNotifier(std::unique_ptr<JsonFileStore> store)
    : _store(std::move(store)), _flags(std::make_shared<Flags>()) {}

ShowcaseRecentMedia ShowcaseRecentMediaNotifier::build() {
    (void)load();
    return {};
}

Task<void> ShowcaseRecentMediaNotifier::load() {
    std::shared_ptr<Flags> flags = _flags;
    try {
        Task<JsonStoreRead> reading = _store->read();
        const JsonStoreRead read = co_await reading;
        if (read.json) {
            ShowcaseRecentMedia loaded = ShowcaseRecentMedia::fromJson(*read.json);
            for (ShowcaseRecentKind kind : {ShowcaseRecentKind::screen, ShowcaseRecentKind::icon}) {
                const std::vector<std::string> early = _state.list(kind);
                std::vector<std::string> merged = loaded.list(kind);
                for (auto it = early.rbegin(); it != early.rend(); ++it) merged = showcaseRecentWith(merged, *it);
                loaded = loaded.withList(kind, std::move(merged));
            }
            _state = std::move(loaded);
        }
    } catch (...) {
        flags->loadError = std::current_exception();
    }
    flags->loaded->open();
}

void ShowcaseRecentMediaNotifier::add(ShowcaseRecentKind kind, const std::string& path) {
    if (path.empty()) return;
    _state = _state.withList(kind, showcaseRecentWith(_state.list(kind), path));
    (void)save();
}

Task<void> ShowcaseRecentMediaNotifier::save() {
    std::shared_ptr<Flags> flags = _flags;
    auto mine = std::make_shared<ShowcaseGate>();
    std::shared_ptr<ShowcaseGate> previous = std::exchange(flags->lastSave, mine);
    co_await *flags->loaded;
    co_await *previous;
    if (flags->loadError) {
        try {
            std::rethrow_exception(flags->loadError);
        } catch (const std::exception& error) {
            logDebug("showcase recent media load failed", error.what());
        } catch (...) {
            logDebug("showcase recent media load failed", "unknown error");
        }
    }
    try {
        Task<void> writing = _store->write(_state.toJson());
        co_await writing;
    } catch (const std::exception& error) {
        logDebug("could not save showcase recent media", error.what());
    }
    mine->open();
}

Task<void> ShowcaseRecentMediaNotifier::settled() {
    std::shared_ptr<Flags> flags = _flags;
    co_await *flags->loaded;
    std::shared_ptr<ShowcaseGate> last = flags->lastSave;
    co_await *last;
}

}  // namespace vd
