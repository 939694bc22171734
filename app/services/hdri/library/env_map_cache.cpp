/*
 * Holds decoded environment maps in memory and loads each one from the library on first demand.
 * loadInto() answers from _loaded, _missing or _inFlight if it can, and otherwise starts load(),
 * which runs loadMap() and passes its outcome to every waiter through one promise. loadMap() files
 * the id as loaded or missing, and invalidate() or clear() makes a new attempt possible. The
 * containers have no lock, so all calls belong on one thread.
 */
#include "services/hdri/library/env_map_cache.h"

#include "framework/logging/log.h"
#include "engine/hdri/decoder/hdr_format_exception.h"
#include "engine/hdri/envmap/env_map_file.h"
#include "services/hdri/library/hdri_asset_id.h"

namespace vd {

EnvMapCache::EnvMapCache(HdriLibrary& library) : _library(library) {}

void EnvMapCache::ensureLoaded(const std::string& id) {
    if (_loaded.count(id) || _missing.count(id)) return;
    loadInto(id);
}

QFuture<EnvMapCache::MapPtr> EnvMapCache::loadInto(const std::string& id) {
    if (const auto it = _loaded.find(id); it != _loaded.end()) return QtFuture::makeReadyFuture(it->second);
    if (_missing.count(id)) return QtFuture::makeReadyFuture(MapPtr());
    if (const auto it = _inFlight.find(id); it != _inFlight.end()) return it->second;
    auto promise = std::make_shared<QPromise<MapPtr>>();
    QFuture<MapPtr> future = promise->future();
    promise->start();
    // Must be stored before load() starts: load() can finish without suspending, for an invalid id
    // say, and its erase would then come too early and leave the finished future here for good.
    _inFlight[id] = future;
    // Runs detached: the promise carries its outcome to every waiter.
    static_cast<void>(load(id, promise));
    return future;
}

// id is taken by value because this coroutine outlives the call that started it; loadMap() may
// then refer to this copy.
Task<void> EnvMapCache::load(std::string id, std::shared_ptr<QPromise<MapPtr>> promise) {
    try {
        MapPtr map = co_await loadMap(id);
        promise->addResult(std::move(map));
    } catch (...) {
        promise->setException(std::current_exception());
    }
    // Removed before finish(), so code that runs when the future completes no longer finds the id
    // in flight.
    _inFlight.erase(id);
    promise->finish();
}

Task<EnvMapCache::MapPtr> EnvMapCache::loadMap(const std::string& id) {
    // Ids that could not be library keys have nothing to load.
    if (!isValidHdriAssetId(id)) {
        _missing.insert(id);
        co_return nullptr;
    }
    const std::optional<HdriLibraryEntry> entry = co_await _library.findAny(id);
    // Carries the decoder's message out of the catch block, because co_await is not allowed inside
    // a handler.
    std::string staleReason;
    if (entry) {
        if (const auto bytes = readEnvBlob(entry->env)) {
            try {
                auto map = std::make_shared<const EnvMapData>(decodeEnvMap(*bytes));
                _loaded[id] = map;
                // Iterates over a copy, so a listener may add or remove listeners while it is
                // being called.
                const auto listeners = _listeners;
                for (const auto& [token, listener] : listeners) listener();
                co_return map;
            } catch (const HdrFormatException& error) {
                staleReason = error.toString();
            }
        } else {
            co_await _library.remove(entry->key());
        }
    }
    if (!staleReason.empty()) {
        logDebug("EnvMapCache", "re-installing " + id + ", its blob is stale (" + staleReason + ")");
        if (const auto again = co_await _library.findAny(id)) co_await _library.remove(again->key());
    }
    // Remembered until invalidate() or clear(), so repeated requests for the id do not go back to
    // the library.
    _missing.insert(id);
    co_return nullptr;
}

EnvMapCache::MapPtr EnvMapCache::get(const std::string& id) const {
    const auto it = _loaded.find(id);
    return it == _loaded.end() ? nullptr : it->second;
}

void EnvMapCache::invalidate(const std::string& id) {
    _missing.erase(id);
    // Callers that still hold the shared pointer keep their map; only the cache lets go of it.
    _loaded.erase(id);
}

void EnvMapCache::clear() {
    _loaded.clear();
    _missing.clear();
}

int EnvMapCache::addListener(std::function<void()> listener) {
    _listeners[_nextToken] = std::move(listener);
    // Tokens only count upwards, so a removed listener's token is not handed out again.
    return _nextToken++;
}

void EnvMapCache::removeListener(int token) {
    _listeners.erase(token);
}

}  // namespace vd
