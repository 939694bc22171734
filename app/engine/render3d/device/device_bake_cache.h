// The baked pictures of device layers. Every paint records the layer's latest request and draws
// the newest picture it has, however old; one bake loop per layer bakes only the latest request
// on the render lanes, shows a quick 1024-pixel preview before a large full-quality picture, and
// bakes full-quality pictures supersampled. Results landing after `remove` are dropped.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "framework/threads/mutex.h"
#include "engine/render3d/camera3d.h"
#include "engine/render3d/environment_map.h"
#include "engine/render3d/scene3d.h"

#include <QImage>
#include <QSize>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

template <typename T>
class QPromise;

namespace vd {

struct Device3DBakeRequest {
    std::string signature;
    ScenePtr scene;
    Camera3D camera;
    QSize size;
    bool draft = false;
    TexturePtr texture;
    std::optional<int> screenMaterialIndex;
    bool flatShade = false;
    EnvMapPtr environment;
    std::string environmentKey;  // the environment's id, "" without one
    double intensity = 1;
    double rotation = 0;
};

using Device3DBakeRequestPtr = std::shared_ptr<const Device3DBakeRequest>;

class Device3DImageCache : public ChangeNotifier {
  public:
    static Device3DImageCache& instance();
    Device3DImageCache();
    ~Device3DImageCache();

    // Records the request, starts the bake loop when the request is not baked yet, and answers
    // the newest picture (UI thread).
    std::shared_ptr<const QImage> imageFor(const std::string& layerId, Device3DBakeRequestPtr request);
    // Awaits the layer's bake loop until its latest request is baked or the loop gives up.
    Task<void> settle(std::string layerId);
    // Safe from any thread.
    std::shared_ptr<const QImage> picture(const std::string& layerId) const;
    std::optional<std::array<int, 3>> silhouetteFor(const std::string& layerId) const;
    std::optional<std::string> bakedSignature(const std::string& layerId) const;

    void remove(const std::string& layerId);
    void clear();

  private:
    struct Entry {
        Device3DBakeRequestPtr pending;
        std::optional<std::string> baked;
        std::optional<std::string> previewed;
        bool baking = false;
        uint64_t generation = 0;
        std::shared_ptr<QPromise<void>> idle;
    };

    Task<void> bakeLoop(std::string layerId, uint64_t generation);
    void store(const std::string& layerId, std::vector<uint8_t> rgba, QSize size,
               const std::optional<std::array<int, 3>>& silhouette, bool keepOldSilhouette);
    Entry* current(const std::string& layerId, uint64_t generation);

    std::map<std::string, Entry> _entries;
    uint64_t _generations = 0;
    mutable Mutex _picturesMutex;
    std::map<std::string, std::shared_ptr<const QImage>> _pictures GUARDED_BY(_picturesMutex);
    std::map<std::string, std::array<int, 3>> _silhouettes GUARDED_BY(_picturesMutex);
};

}  // namespace vd
