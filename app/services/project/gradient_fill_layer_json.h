// The JSON of the gradient fill layer.
#pragma once

#include "services/project/layer_codec.h"

namespace vd {

LayerPtr gradientFillLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                                   LayerReadContext& context);
void gradientFillLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets);

}  // namespace vd
