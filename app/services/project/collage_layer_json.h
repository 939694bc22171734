// The JSON of the collage layer; each slot's picture is an archive entry of its own.
#pragma once

#include "services/project/layer_codec.h"

namespace vd {

LayerPtr collageLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                              LayerReadContext& context);
void collageLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets);

}  // namespace vd
