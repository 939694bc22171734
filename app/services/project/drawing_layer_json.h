// The JSON form of a drawing layer ("drawing"): its pen strokes in painting order.
#pragma once

#include "services/project/layer_kind_codec.h"

namespace vd {

LayerPtr drawingLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                              LayerReadContext& context);
void drawingLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets);

}  // namespace vd
