// The texts that decide whether a device layer needs a new bake: the material key and the bake
// signature, built from everything that changes the picture.
#pragma once

#include "engine/render3d/device/device_material_scene_cache.h"

#include <QSize>

#include <optional>
#include <set>
#include <string>

namespace vd {

// "" without overrides or hidden materials; else "Name=override,…|Hidden,…", names sorted.
std::string device3dMaterialKey(const Device3DOverrides& overrides, const std::set<std::string>& hidden);

struct Device3DSignatureInputs {
    double yaw = 0, pitch = 0, roll = 0, fov = 0, zoom = 1;
    QSize size;
    bool draft = false;
    std::optional<int> screenMaterialIndex;
    // "none", "pending" or the decoded texture's serial.
    std::string screen = "none";
    bool flatShade = false;
    std::optional<std::string> hdriId;  // none while its environment is not loaded
    double intensity = 1, rotation = 0;
    // The drawn scene's serial: a model swap and its undo each show their own model.
    uint64_t sceneSerial = 0;
    std::string materialKey;
};

std::string device3dBakeSignature(const Device3DSignatureInputs& inputs);

}  // namespace vd
