/*
 * Reads and writes the 3D device layer, whose model and optional screen picture are archive
 * entries that the JSON only names. The reader accepts two forms, told apart by the "type" value;
 * the older one has fewer fields and returns early. Both need the model and throw without it, but
 * a screen picture that cannot be loaded is simply left out. The writer has a single form and
 * omits many values that equal their defaults, so its conditions and the reader's defaults must
 * change together.
 */
#include "services/project/device_layer_json.h"

#include "framework/values/json_number.h"
#include "layers/device/device3d_layer.h"
#include "core/json/layer_json_fields.h"
#include "core/json/layer_read_error.h"
#include "services/project/layer_mask_json.h"

#include <nlohmann/json.hpp>

namespace vd {
namespace {

using namespace layer_json;

// Loads an entry the layer cannot do without: finding no bytes becomes an error that names the
// reference. The bytes are moved into a shared constant array, so holders of the pointer can share
// one model without copying it.
SharedBytes requiredAsset(const std::string& reference, const AssetLoader& loadAsset) {
    std::optional<QByteArray> bytes = layer_codec::loadEntryIn(reference, "assets/", loadAsset);
    if (!bytes) throw LayerStateError("Missing asset: " + reference);
    return std::make_shared<const QByteArray>(std::move(*bytes));
}

// A "kind" string decides alone, and a name that is not recognised gives device. The "aiObject"
// flag counts only when "kind" is absent or not a string, so {"aiObject": true} gives aiObject,
// but an unknown kind beside the same flag still gives device.
Device3DKind readKind(const Json& json) {
    const Json* kind = member(json, "kind");
    if (kind != nullptr && kind->is_string())
        return device3dKindFromName(kind->get<std::string>()).value_or(Device3DKind::device);
    return readBool(json, "aiObject", false) ? Device3DKind::aiObject : Device3DKind::device;
}

// The screen picture is named by its layer, not by its content as the model is: id "a1" gives
// "assets/a1_screen.png".
std::string screenReference(const std::string& id) {
    return "assets/" + id + "_screen.png";
}

}  // namespace

LayerPtr device3dLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset, LayerReadContext&) {
    // A missing "type" compares unequal to "device" and is therefore read as the newer form.
    const bool older = readOptionalString(json, "type") == std::optional<std::string>("device");
    Device3DFields f;
    const std::optional<std::string> reference = readOptionalString(json, "assetRef");
    if (!reference && !older) typeError("device3d", "assetRef", "a string");
    // Only the older form can arrive here without a reference. It then asks for an entry called
    // "null", so the failure is reported as a missing asset and not as a wrong type.
    f.glbBytes = requiredAsset(reference.value_or("null"), loadAsset);
    f.fileName = readOptionalString(json, "fileName").value_or("device.glb");
    // The older form had no resting pose: its missing angles are 0.
    f.yaw = readDouble(json, "yaw", older ? 0 : 0.5);
    f.pitch = readDouble(json, "pitch", older ? 0 : 0.2);
    f.roll = readDouble(json, "roll", 0);
    f.fov = readDouble(json, "fov", 35);
    f.zoom = readDouble(json, "zoom", 1);
    // Both a missing key and an entry that cannot be found leave the device without a screen
    // picture; neither stops the read.
    if (const std::optional<std::string> screen = readOptionalString(json, "screenAssetRef"))
        if (std::optional<QByteArray> bytes = layer_codec::loadEntryIn(*screen, "assets/", loadAsset))
            f.screenBytes = std::make_shared<const QByteArray>(std::move(*bytes));
    f.screenMaterial = readOptionalString(json, "screenMaterial");
    // For the older form the fields below keep the defaults of Device3DFields, even if the JSON
    // happens to hold their keys.
    if (older) return std::make_shared<Device3DLayer>(std::move(common), std::move(f));
    f.poseId = readOptionalString(json, "poseId");
    f.groundShadow = readBool(json, "groundShadow", false);
    f.floorReflection = readBool(json, "floorReflection", false);
    f.kind = readKind(json);
    f.hdriId = readOptionalString(json, "hdriId");
    // The environment's strength and turn belong to an environment; without one they are
    // never written, so they are not taken either, and a save reads back as it was.
    const double intensity = readDouble(json, "hdriIntensity", 1);
    const double rotation = readDouble(json, "hdriRotation", 0);
    if (f.hdriId) {
        f.hdriIntensity = intensity;
        f.hdriRotation = rotation;
    }
    f.catalogId = readOptionalString(json, "catalogId");
    // Leaving the key out means no overrides, but a value of another type fails the whole layer.
    // The hidden materials below follow the same rule, down to each name in the list.
    if (const Json* overrides = member(json, "materialOverrides")) {
        if (!overrides->is_object()) typeError("device3d", "materialOverrides", "a map");
        for (const auto& [name, value] : overrides->items())
            f.materialOverrides[name] = Device3DMaterialOverride::fromJson(value);
    }
    if (const Json* hidden = member(json, "hiddenMaterials")) {
        if (!hidden->is_array()) typeError("device3d", "hiddenMaterials", "a list");
        for (const Json& name : *hidden) {
            if (!name.is_string()) typeError("device3d", "hiddenMaterials", "a list of strings");
            f.hiddenMaterials.insert(name.get<std::string>());
        }
    }
    return std::make_shared<Device3DLayer>(std::move(common), std::move(f));
}

void device3dLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets) {
    const auto& device = static_cast<const Device3DLayer&>(layer);
    const Device3DFields& f = device.fields();
    // Equal models name one entry, so the archive stores a shared model once.
    const std::string reference = "assets/glb_" + modelDigest(f.glbBytes) + ".glb";
    json["type"] = std::string(Device3DLayer::kind);
    json["assetRef"] = reference;
    json["fileName"] = f.fileName;
    json["yaw"] = jsonDouble(f.yaw);
    json["pitch"] = jsonDouble(f.pitch);
    json["roll"] = jsonDouble(f.roll);
    json["fov"] = jsonDouble(f.fov);
    json["zoom"] = jsonDouble(f.zoom);
    // From here on a key is written only when its value is set or differs from what the reader
    // assumes without it. An intensity of 1 with a rotation of 0 leaves just "hdriId", and the
    // reader fills in 1 and 0 again.
    if (f.screenMaterial) json["screenMaterial"] = *f.screenMaterial;
    if (f.poseId) json["poseId"] = *f.poseId;
    if (f.groundShadow) json["groundShadow"] = true;
    if (f.floorReflection) json["floorReflection"] = true;
    if (f.kind != Device3DKind::device) json["kind"] = std::string(device3dKindName(f.kind));
    if (f.hdriId) {
        json["hdriId"] = *f.hdriId;
        if (f.hdriIntensity != 1) json["hdriIntensity"] = jsonDouble(f.hdriIntensity);
        if (f.hdriRotation != 0) json["hdriRotation"] = jsonDouble(f.hdriRotation);
    }
    if (f.catalogId) json["catalogId"] = *f.catalogId;
    if (!f.materialOverrides.empty()) {
        Json overrides = Json::object();
        for (const auto& [name, override] : f.materialOverrides) overrides[name] = override.toJson();
        json["materialOverrides"] = std::move(overrides);
    }
    if (!f.hiddenMaterials.empty()) {
        Json hidden = Json::array();
        for (const std::string& name : f.hiddenMaterials) hidden.push_back(name);
        json["hiddenMaterials"] = std::move(hidden);
    }
    // The pointer is followed without a check, so a layer must hold a model to be saved; the
    // reader keeps that rule by throwing when there is none. A second layer with the same model
    // writes equal bytes under the same name.
    assets[reference] = *f.glbBytes;
    if (f.screenBytes) {
        const std::string screen = screenReference(device.id());
        json["screenAssetRef"] = screen;
        assets[screen] = *f.screenBytes;
    }
}

}  // namespace vd
