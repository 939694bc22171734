// The JSON of the adjustment layer.
#pragma once

#include "services/project/layer_codec.h"

namespace vd {

LayerPtr adjustmentLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                                 LayerReadContext& context);
void adjustmentLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets);

}  // namespace vd
