// The JSON form of a text layer ("text"), its style runs included.
#pragma once

#include "services/project/layer_kind_codec.h"

namespace vd {

LayerPtr textLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                           LayerReadContext& context);
void textLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets);

}  // namespace vd
