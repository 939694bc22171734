// The JSON form of a vector icon layer ("vector_icon").
#pragma once

#include "services/project/layer_kind_codec.h"

namespace vd {

LayerPtr vectorIconLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                                 LayerReadContext& context);
void vectorIconLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets);

}  // namespace vd
