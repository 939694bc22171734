// Draws a device layer: the paint only reads caches and records the layer's bake request; loads,
// decodes and bakes land later. Until a first picture is baked nothing is drawn.
#pragma once

#include "framework/async/task.h"
#include "engine/render3d/device/device_bake_cache.h"

#include <QImage>
#include <QRectF>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vd {

class Canvas;
class Device3DLayer;
class EditorLayer;
struct LayerRenderContext;

// Where the device layer finds installed environments; empty until the environment library
// installs it, and then every layer draws under the built-in sky.
struct Device3DEnvironments {
    std::function<void(const std::string& id)> ensureLoaded;
    std::function<EnvMapPtr(const std::string& id)> loaded;
    std::function<Task<EnvMapPtr>(std::string id)> load;

    static void install(Device3DEnvironments environments);
    static const Device3DEnvironments& current();
};

// Ids of device layers being dragged: they bake small and without supersampling.
class Device3DInteraction {
  public:
    static Device3DInteraction& instance();
    void begin(const std::string& layerId) { _draft.insert(layerId); }
    void end(const std::string& layerId) { _draft.erase(layerId); }
    bool isDraft(const std::string& layerId) const { return _draft.contains(layerId); }

  private:
    std::set<std::string> _draft;
};

// The request a paint of this layer makes now, or none before its model has loaded (UI thread).
Device3DBakeRequestPtr device3dBakeRequest(const Device3DLayer& layer);

// Floor reflection and contact shadow under a picture of the model, from its silhouette.
void drawDevice3DGroundEffects(Canvas& canvas, const QRectF& bounds, const QImage& picture,
                               const std::array<int, 3>& silhouette, bool floorReflection, bool groundShadow);

// The device layer kind's body painter.
void paintDevice3DLayerBody(const EditorLayer& layer, Canvas& canvas, const LayerRenderContext& context);

// Loads, decodes and bakes everything the layer's next paint needs (UI thread).
Task<void> warmDevice3DLayer(std::shared_ptr<const Device3DLayer> layer);

}  // namespace vd
