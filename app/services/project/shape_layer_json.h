// The JSON form of a shape layer ("shape"), with the older "line" shape read as a stroke-only
// rectangle.
#pragma once

#include "services/project/layer_kind_codec.h"

namespace vd {

LayerPtr shapeLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                            LayerReadContext& context);
void shapeLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets);

}  // namespace vd
