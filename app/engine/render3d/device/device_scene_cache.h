// The loaded model of each device layer, by layer id. Loads run on a queue of their own and land
// on the UI thread; a load that lands after `remove` or a newer load is dropped. A model that
// failed to load is tried again only for new bytes or after `remove`, so a bad file does not loop.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "layers/device/model_digest.h"
#include "engine/render3d/scene3d.h"

#include <map>
#include <memory>
#include <string>

namespace vd {

class SerialQueue;

class Device3DSceneCache : public ChangeNotifier {
  public:
    static Device3DSceneCache& instance();
    Device3DSceneCache();
    ~Device3DSceneCache();

    // Starts a load unless these very bytes are loaded, loading or failed for the layer.
    void ensureLoaded(const std::string& layerId, const SharedBytes& bytes);
    // Loads these bytes for the layer unless they are loaded; answers the scene or null.
    Task<ScenePtr> load(std::string layerId, SharedBytes bytes);
    bool isFor(const std::string& layerId, const SharedBytes& bytes) const;
    // The layer's scene, which may be that of older bytes while new ones load.
    ScenePtr scene(const std::string& layerId) const;
    std::string loadError(const std::string& layerId) const;

    void remove(const std::string& layerId);
    void clear();

  private:
    struct Entry {
        ScenePtr scene;
        SharedBytes source;
        bool loading = false;
        bool failed = false;
        std::string error;
        uint64_t generation = 0;
    };

    std::unique_ptr<SerialQueue> _queue;
    std::map<std::string, Entry> _entries;
    uint64_t _generations = 0;
};

}  // namespace vd
