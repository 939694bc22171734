// The JSON of the 3D device layer, and its older "device" form.
#pragma once

#include "services/project/layer_codec.h"

namespace vd {

LayerPtr device3dLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                               LayerReadContext& context);
void device3dLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets);

}  // namespace vd
