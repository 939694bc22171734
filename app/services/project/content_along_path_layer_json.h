// The JSON of the content-along-path layer: its path, its image template and the layers it was
// made from, nested through the codec.
#pragma once

#include "services/project/layer_codec.h"

namespace vd {

LayerPtr contentAlongPathLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                                       LayerReadContext& context);
void contentAlongPathLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets);

}  // namespace vd
