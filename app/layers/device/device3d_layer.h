// A layer that shows a 3D model with an orbit camera, a screen picture, environment lighting,
// material overrides and ground effects. Drawing comes with the device render pipeline; this is
// the value. The model and screen bytes are shared between copies, never copied.
#pragma once

#include "core/constants/screen_cutout.h"
#include "layers/base/editor_layer.h"
#include "layers/device/device3d_material_override.h"
#include "layers/device/model_digest.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vd {

enum class Device3DKind : uint8_t { device, aiObject, prop };

std::string_view device3dKindName(Device3DKind kind);
std::optional<Device3DKind> device3dKindFromName(std::string_view name);

struct Device3DFields {
    SharedBytes glbBytes{};  // required
    std::string fileName = "device.glb";
    double yaw = 0.5;    // radians
    double pitch = 0.2;  // radians
    double roll = 0;     // radians
    double fov = 35;     // degrees
    double zoom = 1;
    SharedBytes screenBytes{};
    std::optional<std::string> screenMaterial{};
    std::optional<std::string> poseId{};
    bool groundShadow = false;
    bool floorReflection = false;
    Device3DKind kind = Device3DKind::device;
    std::optional<std::string> hdriId{};
    double hdriIntensity = 1;
    double hdriRotation = 0;
    std::optional<std::string> catalogId{};
    std::map<std::string, Device3DMaterialOverride> materialOverrides{};
    std::set<std::string> hiddenMaterials{};  // ordered by code unit

    // Throws std::invalid_argument without model bytes or for a non-finite number.
    Device3DFields checked() const;
    // Bytes compare by identity first, then by content.
    bool operator==(const Device3DFields& other) const;
    size_t hash() const;
};

class Device3DLayer : public EditorLayerKind<Device3DLayer> {
  public:
    static constexpr std::string_view kind = "device3d";

    Device3DLayer(LayerCommon common, Device3DFields fields);

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;

    const Device3DFields& fields() const { return _fields; }
    ScreenCutout screenCutout() const;
    bool flatShade() const { return _fields.kind == Device3DKind::aiObject; }

    // The fields a copy may change; the model, screen, lighting and the rest are carried over.
    struct Changes {
        std::optional<double> yaw{};
        std::optional<double> pitch{};
        std::optional<double> roll{};
        std::optional<double> zoom{};
        std::optional<std::string> poseId{};
        std::optional<std::string> catalogId{};
        std::optional<std::map<std::string, Device3DMaterialOverride>> materialOverrides{};
        bool clearPoseId = false;
    };
    std::shared_ptr<const Device3DLayer> copyWith(const Changes& changes) const;

  private:
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    Device3DFields _fields;
};

}  // namespace vd
