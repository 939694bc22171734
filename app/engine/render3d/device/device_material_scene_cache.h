// Each device layer's scene with its material overrides applied and its hidden materials left
// out, rebuilt only when the loaded scene, the overrides or the hidden set change.
#pragma once

#include "layers/device/device3d_material_override.h"
#include "engine/render3d/scene3d.h"

#include <map>
#include <set>
#include <string>

namespace vd {

using Device3DOverrides = std::map<std::string, Device3DMaterialOverride>;

// The scene itself when both are empty; the box stays that of the whole model.
ScenePtr sceneWithMaterials(const ScenePtr& scene, const Device3DOverrides& overrides, const std::set<std::string>& hidden);

class Device3DMaterialSceneCache {
  public:
    static Device3DMaterialSceneCache& instance();

    ScenePtr apply(const std::string& layerId, const ScenePtr& scene, const Device3DOverrides& overrides,
                   const std::set<std::string>& hidden);
    void remove(const std::string& layerId);
    void clear();

  private:
    struct Entry {
        ScenePtr derived;
        ScenePtr raw;
        Device3DOverrides overrides;
        std::set<std::string> hidden;
    };
    std::map<std::string, Entry> _entries;
};

}  // namespace vd
