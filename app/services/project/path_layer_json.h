// The JSON form of a path layer ("path"); its bounds follow from the path and are not read.
#pragma once

#include "services/project/layer_kind_codec.h"

namespace vd {

LayerPtr pathLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                           LayerReadContext& context);
void pathLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets);

}  // namespace vd
