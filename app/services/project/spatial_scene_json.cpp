#include "services/project/spatial_scene_json.h"

#include "framework/values/json_number.h"
#include "core/json/layer_json_fields.h"
#include "core/json/layer_read_error.h"
#include "services/project/layer_mask_json.h"
#include "services/project/layer_transform_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

using namespace layer_json;

constexpr int kVersion = 3;

const Json* optionalMap(const Json& json, std::string_view key) {
    const Json* value = member(json, key);
    if (value != nullptr && !value->is_object()) typeError("spatial scene", key, "a map");
    return value;
}

SpatialPlane readPlane(const Json& entry, size_t index) {
    if (!entry.is_object()) throw LayerTypeError("spatial scene: a plane must be a map");
    SpatialPlane plane;
    const std::optional<std::string> layerId = readOptionalString(entry, "layerId");
    if (!layerId) typeError("spatial plane", "layerId", "a string");
    plane.layerId = *layerId;
    if (const std::optional<std::string> role = readOptionalString(entry, "role"))
        plane.role = spatialPlaneRoleFromName(*role).value_or(SpatialPlaneRole::content);
    plane.z = readDouble(entry, "z", 0);
    plane.order = readTruncatedInt(entry, "order", static_cast<int64_t>(index), "spatial scene");
    if (const Json* transform = member(entry, "baseTransform")) {
        if (!transform->is_array()) typeError("spatial plane", "baseTransform", "a list");
        plane.baseTransform = matrix4FromList(*transform);
    }
    if (const Json* bounds = member(entry, "safeTravelBounds"))
        plane.safeTravelBounds = layer_codec::rectFromList(*bounds);
    plane.castsShadow = readBool(entry, "castsShadow", true);
    return plane;
}

}  // namespace

Json spatialMotionToJson(const SpatialMotionSettings& motion) {
    Json json = Json::object();
    json["preset"] = std::string(spatialMotionPresetName(motion.preset));
    json["amount"] = jsonDouble(motion.amount);
    json["durationSeconds"] = jsonDouble(motion.durationSeconds);
    json["loopStyle"] = std::string(spatialLoopStyleName(motion.loopStyle));
    if (motion.focusPlaneId) json["focusPlaneId"] = *motion.focusPlaneId;
    return json;
}

Json spatialStudioToJson(const SpatialStudioSettings& studio) {
    Json json = Json::object();
    json["lightAngleDegrees"] = jsonDouble(studio.lightAngleDegrees);
    json["shadowsEnabled"] = studio.shadowsEnabled;
    json["shadowStrength"] = jsonDouble(studio.shadowStrength);
    json["shadowSoftness"] = jsonDouble(studio.shadowSoftness);
    json["aperture"] = jsonDouble(studio.aperture);
    if (studio.focusPlaneId) json["focusPlaneId"] = *studio.focusPlaneId;
    return json;
}

std::optional<SpatialMotionSettings> spatialMotionFromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    SpatialMotionSettings motion;
    if (const std::optional<std::string> preset = readOptionalString(json, "preset"))
        motion.preset = spatialMotionPresetFromName(*preset).value_or(SpatialMotionPreset::orbit);
    motion.amount = readDouble(json, "amount", 0.35);
    motion.durationSeconds = readDouble(json, "durationSeconds", 4.0);
    if (const std::optional<std::string> loop = readOptionalString(json, "loopStyle"))
        motion.loopStyle = spatialLoopStyleFromName(*loop).value_or(SpatialLoopStyle::loop);
    motion.focusPlaneId = readOptionalString(json, "focusPlaneId");
    return motion;
}

std::optional<SpatialStudioSettings> spatialStudioFromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    SpatialStudioSettings studio;
    studio.lightAngleDegrees = readDouble(json, "lightAngleDegrees", 135);
    studio.shadowsEnabled = readBool(json, "shadowsEnabled", false);
    studio.shadowStrength = readDouble(json, "shadowStrength", 0.35);
    studio.shadowSoftness = readDouble(json, "shadowSoftness", 0.4);
    studio.aperture = readDouble(json, "aperture", 0);
    studio.focusPlaneId = readOptionalString(json, "focusPlaneId");
    return studio;
}

Json spatialSceneToJson(const SpatialSceneData& scene, const std::string& depthAssetRef) {
    Json json = Json::object();
    json["version"] = kVersion;
    json["depthAssetRef"] = depthAssetRef;
    json["depthWidth"] = scene.depthWidth();
    json["depthHeight"] = scene.depthHeight();
    json["camera"] = Json::object({{"vanishingX", jsonDouble(scene.camera().vanishingX)},
                                   {"vanishingY", jsonDouble(scene.camera().vanishingY)},
                                   {"perspective", jsonDouble(scene.camera().perspective)}});
    Json planes = Json::array();
    for (const SpatialPlane& plane : scene.planes()) {
        Json entry = Json::object();
        entry["layerId"] = plane.layerId;
        entry["role"] = std::string(spatialPlaneRoleName(plane.role));
        entry["z"] = jsonDouble(plane.z);
        entry["order"] = plane.order;
        entry["baseTransform"] = matrix4ToList(plane.baseTransform);
        if (plane.safeTravelBounds) entry["safeTravelBounds"] = layer_codec::rectToList(*plane.safeTravelBounds);
        if (!plane.castsShadow) entry["castsShadow"] = false;
        planes.push_back(std::move(entry));
    }
    json["planes"] = std::move(planes);
    if (scene.motion()) json["motion"] = spatialMotionToJson(*scene.motion());
    if (scene.studio()) json["studio"] = spatialStudioToJson(*scene.studio());
    return json;
}

std::optional<SpatialSceneData> spatialSceneFromJson(const Json& layerJson, const AssetLoader& loadAsset) {
    const Json* map = optionalMap(layerJson, "spatialScene");
    if (map == nullptr) return std::nullopt;
    const int64_t version = readTruncatedInt(*map, "version", 1, "spatial scene");
    if (version > kVersion) throw LayerArgumentError("Unsupported spatial scene version: " + std::to_string(version));
    const std::optional<std::string> reference = readOptionalString(*map, "depthAssetRef");
    if (!reference) throw LayerArgumentError("Spatial scene is missing depthAssetRef");
    std::optional<QByteArray> depth = layer_codec::loadEntryIn(*reference, "assets/", loadAsset);
    if (!depth) throw LayerStateError("Missing asset: " + *reference);

    SpatialCamera camera;
    if (const Json* cameraMap = optionalMap(*map, "camera")) {
        camera.vanishingX = readDouble(*cameraMap, "vanishingX", 0.5);
        camera.vanishingY = readDouble(*cameraMap, "vanishingY", 0.5);
        camera.perspective = readDouble(*cameraMap, "perspective", 0.35);
    }
    std::vector<SpatialPlane> planes;
    if (const Json* list = member(*map, "planes")) {
        if (!list->is_array()) typeError("spatial scene", "planes", "a list");
        planes.reserve(list->size());
        for (size_t i = 0; i < list->size(); ++i) planes.push_back(readPlane((*list)[i], i));
    }
    const int64_t depthWidth = readTruncatedInt(*map, "depthWidth", 0, "spatial scene");
    const int64_t depthHeight = readTruncatedInt(*map, "depthHeight", 0, "spatial scene");
    std::optional<SpatialMotionSettings> motion;
    if (const Json* value = member(*map, "motion")) motion = spatialMotionFromJson(*value);
    std::optional<SpatialStudioSettings> studio;
    if (const Json* value = member(*map, "studio")) studio = spatialStudioFromJson(*value);
    try {
        return SpatialSceneData(camera, std::move(planes), std::move(*depth), depthWidth, depthHeight,
                                std::move(motion), std::move(studio));
    } catch (const std::invalid_argument& error) {
        throw LayerArgumentError(error.what());
    }
}

}  // namespace vd
