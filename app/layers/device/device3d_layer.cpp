/*
 * Holds the checked, comparable value of a 3D model layer and leaves drawing to the painter that
 * paintLayerBody reaches. Fields pass through checked() in the constructor, and copyWith builds
 * its result through that same constructor, so a changed copy is checked again. Equality looks at
 * the full content of the byte buffers, while the hash takes just their sizes.
 */
#include "layers/device/device3d_layer.h"

#include "framework/values/hash_combine.h"
#include "layers/base/layer_render_context.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

// The position of a name is the enum's numeric value, so both lists must keep the same order.
constexpr std::array<std::string_view, 3> kKindNames{"device", "aiObject", "prop"};

// Also folds -0.0 into 0.0, so that values which compare equal are stored, and hashed, in one
// form.
double finite(double value, const char* what) {
    if (!std::isfinite(value)) throw std::invalid_argument(std::string("Device3DLayer: ") + what + " must be finite");
    return value == 0.0 ? 0.0 : value;
}

// Copies of a layer share their buffers, so the pointer test usually spares a comparison of the
// whole model. Two nulls are equal; one null is not equal to a buffer.
bool sameBytes(const SharedBytes& a, const SharedBytes& b) {
    if (a == b) return true;
    return a && b && *a == *b;
}

}  // namespace

std::string_view device3dKindName(Device3DKind kind) {
    return kKindNames[static_cast<size_t>(kind)];
}

std::optional<Device3DKind> device3dKindFromName(std::string_view name) {
    for (size_t i = 0; i < kKindNames.size(); ++i)
        if (kKindNames[i] == name) return static_cast<Device3DKind>(i);
    return std::nullopt;
}

Device3DFields Device3DFields::checked() const {
    // Tests for a missing buffer; an empty one passes.
    if (!glbBytes) throw std::invalid_argument("Device3DLayer: the model bytes are required");
    Device3DFields c = *this;
    c.yaw = finite(yaw, "yaw");
    c.pitch = finite(pitch, "pitch");
    c.roll = finite(roll, "roll");
    c.fov = finite(fov, "fov");
    c.zoom = finite(zoom, "zoom");
    c.hdriIntensity = finite(hdriIntensity, "hdriIntensity");
    c.hdriRotation = finite(hdriRotation, "hdriRotation");
    return c;
}

bool Device3DFields::operator==(const Device3DFields& o) const {
    return sameBytes(glbBytes, o.glbBytes) && fileName == o.fileName && yaw == o.yaw && pitch == o.pitch &&
           roll == o.roll && fov == o.fov && zoom == o.zoom && sameBytes(screenBytes, o.screenBytes) &&
           screenMaterial == o.screenMaterial && poseId == o.poseId && groundShadow == o.groundShadow &&
           floorReflection == o.floorReflection && kind == o.kind && hdriId == o.hdriId &&
           hdriIntensity == o.hdriIntensity && hdriRotation == o.hdriRotation && catalogId == o.catalogId &&
           materialOverrides == o.materialOverrides && hiddenMaterials == o.hiddenMaterials;
}

size_t Device3DFields::hash() const {
    // The byte buffers hash by size: cheap for large models and consistent with equality.
    size_t h = static_cast<size_t>(glbBytes ? glbBytes->size() : -1);
    // A fixed number stands in for an absent buffer, and likewise for absent texts below. Models
    // of equal size may collide here, which equality then settles.
    h = hashCombine(h, screenBytes ? static_cast<size_t>(screenBytes->size()) : 11);
    h = hashCombine(h, std::hash<std::string>{}(fileName));
    for (double v : {yaw, pitch, roll, fov, zoom, hdriIntensity, hdriRotation}) h = hashCombine(h, hashDouble(v));
    for (const std::optional<std::string>* text : {&screenMaterial, &poseId, &hdriId, &catalogId})
        h = hashCombine(h, *text ? std::hash<std::string>{}(**text) : 13);
    // The shadow and reflection take bits 0 and 1 and the kind sits above them: both on with prop,
    // value 2, gives 1 | 2 | 8 = 11.
    h = hashCombine(h, (groundShadow ? 1 : 0) | (floorReflection ? 2 : 0) | (static_cast<size_t>(kind) << 2));
    // The map and the set iterate in sorted order, so equal contents hash alike however they were
    // inserted.
    for (const auto& [name, override] : materialOverrides)
        h = hashCombine(hashCombine(h, std::hash<std::string>{}(name)), override.hash());
    for (const std::string& name : hiddenMaterials) h = hashCombine(h, std::hash<std::string>{}(name));
    return h;
}

Device3DLayer::Device3DLayer(LayerCommon common, Device3DFields fields)
    : EditorLayerKind(std::move(common)), _fields(fields.checked()) {}

void Device3DLayer::render(Canvas& canvas, const LayerRenderContext& context) const {
    // The rendered device lives in the render pipeline's cache, whose owner installs the painter.
    paintLayerBody(*this, canvas, context);
}

// Matches the catalog id exactly; no id or an unknown one means no cutout. A new phone model with
// a cutout needs its id added here.
ScreenCutout Device3DLayer::screenCutout() const {
    const std::optional<std::string>& id = _fields.catalogId;
    if (!id) return ScreenCutout::none;
    if (*id == "phone_island" || *id == "phone_plateau") return ScreenCutout::island;
    if (*id == "phone_punch") return ScreenCutout::punchHole;
    if (*id == "phone_duo") return ScreenCutout::duoCover;
    return ScreenCutout::none;
}

// An empty optional in Changes means keep the current value, so it cannot express removal.
std::shared_ptr<const Device3DLayer> Device3DLayer::copyWith(const Changes& changes) const {
    Device3DFields f = _fields;
    if (changes.yaw) f.yaw = *changes.yaw;
    if (changes.pitch) f.pitch = *changes.pitch;
    if (changes.roll) f.roll = *changes.roll;
    if (changes.zoom) f.zoom = *changes.zoom;
    if (changes.poseId) f.poseId = changes.poseId;
    // Runs after the assignment above, so clearPoseId wins when both are given.
    if (changes.clearPoseId) f.poseId.reset();
    if (changes.catalogId) f.catalogId = changes.catalogId;
    if (changes.materialOverrides) f.materialOverrides = *changes.materialOverrides;
    return std::make_shared<Device3DLayer>(common(), std::move(f));
}

bool Device3DLayer::equalsOwn(const EditorLayer& other) const {
    // Unchecked cast: the other layer must be of this same kind.
    return _fields == static_cast<const Device3DLayer&>(other)._fields;
}

size_t Device3DLayer::hashOwn() const {
    return _fields.hash();
}

}  // namespace vd
