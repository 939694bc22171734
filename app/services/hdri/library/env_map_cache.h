// Decoded environments of the HDRI library in memory, by asset id, for the device layer's
// renderer: loads on demand (one load per id shared by every caller), remembers ids with nothing
// to load, and tells its listeners when a map arrives.
#pragma once

#include "engine/hdri/envmap/env_map_data.h"
#include "services/hdri/library/hdri_library.h"

#include <QFuture>
#include <QPromise>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace vd {

class EnvMapCache {
  public:
    using MapPtr = std::shared_ptr<const EnvMapData>;

    explicit EnvMapCache(HdriLibrary& library);
    EnvMapCache(const EnvMapCache&) = delete;
    EnvMapCache& operator=(const EnvMapCache&) = delete;

    // Starts a load unless the id is loaded or known missing; returns at once.
    void ensureLoaded(const std::string& id);
    // The map, or null when there is nothing to load. Callers of an id in flight share its load.
    QFuture<MapPtr> loadInto(const std::string& id);
    // The loaded map or null; never starts a load.
    MapPtr get(const std::string& id) const;
    void invalidate(const std::string& id);
    void clear();

    // Called on the UI thread after every successful load.
    int addListener(std::function<void()> listener);
    void removeListener(int token);

  private:
    Task<void> load(std::string id, std::shared_ptr<QPromise<MapPtr>> promise);
    Task<MapPtr> loadMap(const std::string& id);

    HdriLibrary& _library;
    std::map<std::string, MapPtr> _loaded;
    std::set<std::string> _missing;
    std::map<std::string, QFuture<MapPtr>> _inFlight;
    std::map<int, std::function<void()>> _listeners;
    int _nextToken = 1;
};

}  // namespace vd
