/*
 * Recolours a device scene, drops the meshes whose material is hidden, and keeps the result per
 * layer. sceneWithMaterials builds the changed copy, and apply calls it only when the layer's
 * entry was made from other inputs. With nothing to change, the caller's own scene passes through.
 */
#include "engine/render3d/device/device_material_scene_cache.h"

namespace vd {

ScenePtr sceneWithMaterials(const ScenePtr& scene, const Device3DOverrides& overrides, const std::set<std::string>& hidden) {
    if (overrides.empty() && hidden.empty()) return scene;
    auto derived = std::make_shared<Scene3D>(*scene);
    for (Material3D& material : derived->materials) {
        const auto it = overrides.find(material.name);
        if (it == overrides.end()) continue;
        material.argb = it->second.color;
        if (it->second.metallic) material.metallic = *it->second.metallic;
        if (it->second.roughness) material.roughness = *it->second.roughness;
    }
    // Only meshes go; the material list keeps its length, so the remaining materialIndex values
    // still point at the right entries. A negative index such as -1 turns into a huge size_t,
    // fails the range test, and its mesh stays.
    std::erase_if(derived->meshes, [&](const MeshPtr& mesh) {
        const auto index = static_cast<size_t>(mesh->materialIndex);
        return index < derived->materials.size() && hidden.contains(derived->materials[index].name);
    });
    // The copy would otherwise carry the serial of the unchanged scene.
    derived->serial = nextRender3dSerial();
    return derived;
}

Device3DMaterialSceneCache& Device3DMaterialSceneCache::instance() {
    static Device3DMaterialSceneCache cache;
    return cache;
}

ScenePtr Device3DMaterialSceneCache::apply(const std::string& layerId, const ScenePtr& scene,
                                           const Device3DOverrides& overrides, const std::set<std::string>& hidden) {
    if (overrides.empty() && hidden.empty()) {
        _entries.erase(layerId);
        return scene;
    }
    const auto it = _entries.find(layerId);
    if (it != _entries.end() && it->second.raw == scene && it->second.overrides == overrides && it->second.hidden == hidden)
        return it->second.derived;
    ScenePtr derived = sceneWithMaterials(scene, overrides, hidden);
    _entries[layerId] = Entry{derived, scene, overrides, hidden};
    return derived;
}

void Device3DMaterialSceneCache::remove(const std::string& layerId) {
    _entries.erase(layerId);
}

void Device3DMaterialSceneCache::clear() {
    _entries.clear();
}

}  // namespace vd
