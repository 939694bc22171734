/*
 * Keeps a local copy of the backend's catalog and lays it over the shipped one. The cache file is
 * the link between the two paths: load() reads it through readCache(), and fetchAndStore(), run by
 * refreshOnce(), replaces it. A refresh therefore shows in later load() calls, not in a catalog
 * already handed out. Callers of refreshOnce() share one RefreshState, where they wait until
 * runRefresh() has set the result.
 */
#include "services/showcase/catalog/showcase_served_catalog.h"

#include "framework/io/atomic_file_write.h"
#include "framework/io/own_file_read.h"
#include "framework/logging/log.h"
#include "framework/values/json_nesting.h"
#include "services/showcase/catalog/showcase_asset_catalog.h"

#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <cstdint>

namespace vd {

namespace {

constexpr std::string_view kTag = "[showcase]";
// Far above any real catalog; a larger cache file is not read into memory.
constexpr std::int64_t kMaxCacheBytes = std::int64_t{16} << 20;

// Plain pointers only: the state belongs to the catalog object, which outlives its refresh.
struct RefreshAwaiter {
    std::optional<bool>* result;
    std::vector<std::coroutine_handle<>>* waiters;
    bool await_ready() const noexcept { return result->has_value(); }
    void await_suspend(std::coroutine_handle<> awaiting) { waiters->push_back(awaiting); }
    bool await_resume() const { return **result; }
};

}  // namespace

// An empty loader or locator is replaced by the default here, so the methods call both without
// testing them.
ShowcaseServedCatalog::ShowcaseServedCatalog(std::shared_ptr<ShowcaseCatalogDoor> door, Loader loader, Locator locator)
    : _door(std::move(door)),
      _loader(loader ? std::move(loader) : Loader(&ShowcaseAssetCatalog::bundled)),
      _locator(locator ? std::move(locator) : Locator(&ShowcaseServedCatalog::defaultFile)) {}

std::filesystem::path ShowcaseServedCatalog::defaultFile() {
    const std::filesystem::path base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    return base / "showcase" / "served_catalog.json";
}

std::optional<ShowcaseServedAnswer> ShowcaseServedCatalog::readCache() const {
    try {
        const std::filesystem::path file = _locator();
        // A pipe or a file past the cap is set aside too: the shipped catalog serves meanwhile.
        const OwnFileRead read = readOwnFile(file, kMaxCacheBytes, kTag);
        // A missing file is an ordinary state and gives no warning; the other bad statuses are
        // thrown to the catch below, which logs them.
        if (read.status == OwnFileStatus::missing) return std::nullopt;
        if (read.status != OwnFileStatus::sound) throw std::runtime_error(read.problem);
        // The depth is checked on the raw bytes, before a parsed tree exists.
        if (!jsonNestingWithin(read.bytes, ShowcaseAssetCatalog::kMaxCatalogNesting))
            throw std::runtime_error(file.string() + " nests too deeply");
        const Json cached = Json::parse(read.bytes);
        if (!cached.is_object()) return std::nullopt;
        const auto version = cached.find("version");
        const auto assets = cached.find("assets");
        // Both members are needed: the version goes into the next request and the assets are what
        // load() lays over the shipped rows.
        if (version == cached.end() || !version->is_number_integer() || assets == cached.end() || !assets->is_object())
            return std::nullopt;
        return ShowcaseServedAnswer{*assets, version->get<int64_t>()};
    } catch (const std::exception& error) {
        logWarning(kTag, "served catalog unreadable - " + std::string(error.what()));
        return std::nullopt;
    }
}

Task<ShowcaseAssetCatalog> ShowcaseServedCatalog::load() {
    // The loader runs outside any try block, so its exception reaches whoever awaits load().
    ShowcaseAssetCatalog shipped = _loader();
    const std::optional<ShowcaseServedAnswer> cached = readCache();
    if (!cached) co_return shipped;
    // Rows that break the row rules drop out here; the file keeps them.
    const ShowcaseAssetCatalog served = ShowcaseAssetCatalog::parse(Json{{"assets", cached->assets}}.dump());
    co_return shipped.overlaidWith(served);
}

Task<bool> ShowcaseServedCatalog::fetchAndStore() {
    std::string failure;
    try {
        const std::optional<ShowcaseServedAnswer> cached = readCache();
        // The cached version tells the door what is already held: a cache at version 7 asks with
        // 7, no readable cache asks with 0.
        const std::optional<ShowcaseServedAnswer> answer = co_await _door->fetch(cached ? cached->version : 0);
        // Without an answer, or with an empty one, the cache file stays as it is.
        if (!answer || answer->assets.empty()) co_return false;
        Json file = Json::object();
        // Version and assets go into one file, so one write replaces them together.
        file["version"] = answer->version;
        file["assets"] = answer->assets;
        const std::filesystem::path path = _locator();
        std::filesystem::create_directories(path.parent_path());
        writeFileAtomically(path, file.dump());
        co_return true;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    logWarning(kTag, "served catalog not refreshed - " + failure);
    co_return false;
}

Task<void> ShowcaseServedCatalog::runRefresh(ShowcaseServedCatalog* self) {
    // The state is reached through the object, which outlives this coroutine (it owns its Task).
    RefreshState* state = self->_refresh.get();
    // The result must be set before any waiter is resumed, because await_resume() dereferences it.
    state->result = co_await self->fetchAndStore();
    // The list is emptied before the loop, so resumed code cannot change the sequence being
    // walked.
    for (const std::coroutine_handle<> waiter : std::exchange(state->waiters, {})) waiter.resume();
}

Task<bool> ShowcaseServedCatalog::refreshOnce() {
    // The presence of _refresh marks that the request was made, whatever its outcome: after a
    // failure later calls answer false without asking again.
    if (!_refresh) {
        // The state must exist before the runner is made, because runRefresh() reads it through
        // the object.
        _refresh = std::make_unique<RefreshState>();
        _runner.emplace(runRefresh(this));
    }
    RefreshState* state = _refresh.get();
    // Once the result is known this does not suspend; before that the caller joins the waiters.
    const bool refreshed = co_await RefreshAwaiter{&state->result, &state->waiters};
    co_return refreshed;
}

}  // namespace vd
