// The JSON of the generator layer.
#pragma once

#include "services/project/layer_codec.h"

namespace vd {

LayerPtr generatorLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                                LayerReadContext& context);
void generatorLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets);

}  // namespace vd
