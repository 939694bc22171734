// The JSON of the group layer (also used for frames); children are read through the codec.
#pragma once

#include "services/project/layer_codec.h"

namespace vd {

LayerPtr groupLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                            LayerReadContext& context);
void groupLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets);

}  // namespace vd
