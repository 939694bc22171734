/*
 * Each change reads the whole stored list, edits it in memory and writes it back whole. Loading
 * doubles as repair: paths that no longer lead to a regular file fall out, and both adding and
 * removing start from that repaired list.
 */
#include "services/vireldeck/vireldeck_recents.h"

#include "framework/logging/log.h"
#include "services/shell/bookmark_store.h"
#include "framework/storage/json_file_store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace vd {
namespace {

// Anything but an object with a "paths" array gives an empty list, and entries that are not
// strings are skipped rather than throwing.
std::vector<std::string> storedPaths(const std::optional<Json>& json) {
    std::vector<std::string> paths;
    if (!json || !json->is_object()) return paths;
    const auto list = json->find("paths");
    if (list == json->end() || !list->is_array()) return paths;
    for (const Json& item : *list)
        if (item.is_string()) paths.push_back(item.get<std::string>());
    return paths;
}

}  // namespace

JsonFileStore& VireldeckRecents::store() {
    static JsonFileStore shared("vireldeck", "recents.json");
    return shared;
}

// Answers the path the bookmark store resolved, which may differ from the argument, so callers go
// on with the result.
std::optional<std::string> VireldeckRecents::resolveRecent(const std::string& path) {
    const std::string resolved = BookmarkStore::resolve(path);
    if (resolved.empty()) return std::nullopt;
    return BookmarkStore::withAccess(
        resolved,
        [&]() -> std::optional<std::string> {
            std::error_code error;
            // With the error code passed, a failed status check counts as a file that is gone
            // instead of throwing.
            if (!std::filesystem::is_regular_file(resolved, error)) return std::nullopt;
            return resolved;
        },
        true);
}

Task<std::vector<std::string>> VireldeckRecents::load() {
    JsonStoreRead read = co_await store().read();
    const std::vector<std::string> stored = storedPaths(read.json);
    std::vector<std::string> paths;
    for (const std::string& path : stored) {
        const std::optional<std::string> resolved = resolveRecent(path);
        // Two stored paths may resolve to one file; the earlier, more recent place wins. If A now
        // resolves to B, stored [A, B] becomes [B].
        if (resolved && std::find(paths.begin(), paths.end(), *resolved) == paths.end()) paths.push_back(*resolved);
    }
    if (read.resolved && paths != stored) co_await write(paths);
    co_return paths;
}

Task<std::vector<std::string>> VireldeckRecents::add(std::string path) {
    BookmarkStore::mint(path);
    std::vector<std::string> paths = co_await load();
    // Erasing first moves a known path to the front instead of listing it twice. A new path on a
    // full list makes eleven, and the resize drops the oldest.
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    paths.insert(paths.begin(), path);
    if (paths.size() > kMaxPaths) paths.resize(kMaxPaths);
    co_await write(paths);
    co_return paths;
}

Task<std::vector<std::string>> VireldeckRecents::remove(std::string path) {
    std::vector<std::string> paths = co_await load();
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    co_await write(paths);
    co_return paths;
}

Task<void> VireldeckRecents::write(std::vector<std::string> paths) {
    try {
        Json object = Json::object();
        object["paths"] = std::move(paths);
        co_await store().write(std::move(object));
    } catch (const std::exception& error) {
        logWarning("vireldeck recents", std::string("could not save: ") + error.what());
    }
}

}  // namespace vd
