// The JSON of the spotlight and magnifier layers.
#pragma once

#include "services/project/layer_codec.h"

namespace vd {

LayerPtr spotlightLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                                LayerReadContext& context);
void spotlightLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets);

LayerPtr magnifierLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                                LayerReadContext& context);
void magnifierLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets);

namespace layer_codec {
// An ARGB colour: the integer's low 32 bits.
uint32_t readArgb(const Json& json, std::string_view key, uint32_t fallback);
}  // namespace layer_codec

}  // namespace vd
