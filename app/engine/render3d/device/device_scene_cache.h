// The loaded model of each device layer, by layer id. Loads run on a queue of their own and land
// on the UI thread; a load that lands after `remove` or a newer load is dropped, and calls for the
// bytes a layer is loading wait for that load. A model that failed to load is tried again only
// for new bytes or after `remove`, so a bad file does not loop. Layers naming the same model share
// one parse (Device3DModelParses), and a refusal is logged once.
#pragma once

#include "engine/render3d/device/device_model_parses.h"
#include "framework/async/one_shot_gate.h"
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
        // Opens when the running load has landed.
        std::shared_ptr<OneShotGate> landed;
    };

    // Keeps what a load found for the layer, unless the layer went or a newer load overtook it.
    bool keep(const std::string& layerId, uint64_t generation, const Device3DParse& parsed);

    std::unique_ptr<SerialQueue> _queue;
    std::shared_ptr<Device3DModelParses> _parses = std::make_shared<Device3DModelParses>();
    std::map<std::string, Entry> _entries;
    uint64_t _generations = 0;
};

}  // namespace vd
