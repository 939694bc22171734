// A group's spatial scene as JSON under "spatialScene"; its depth picture travels as an asset.
#pragma once

#include "layers/group/spatial_scene.h"
#include "services/project/layer_codec.h"

#include <optional>
#include <string>

namespace vd {

Json spatialSceneToJson(const SpatialSceneData& scene, const std::string& depthAssetRef);
// Reads "spatialScene" of a group's map: none when absent. LayerArgumentError/LayerTypeError/
// LayerStateError as the format demands (unsupported version, missing reference or asset,
// repeated plane layer ids, wrong JSON types).
std::optional<SpatialSceneData> spatialSceneFromJson(const Json& layerJson, const AssetLoader& loadAsset);

Json spatialMotionToJson(const SpatialMotionSettings& motion);
Json spatialStudioToJson(const SpatialStudioSettings& studio);
// Anything that is not a map gives none.
std::optional<SpatialMotionSettings> spatialMotionFromJson(const Json& json);
std::optional<SpatialStudioSettings> spatialStudioFromJson(const Json& json);

}  // namespace vd
