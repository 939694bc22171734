// The JSON form of a line layer ("line"); its bounds follow from its geometry and are not read.
#pragma once

#include "layers/stroke/arrow_cap.h"
#include "layers/stroke/dash_pattern.h"
#include "services/project/layer_kind_codec.h"

namespace vd {

LayerPtr lineLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                           LayerReadContext& context);
void lineLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets);

// Shared with the path layer: the cap names and the dash pair.
ArrowCap readArrowCap(const Json& json, std::string_view key);
std::optional<DashPattern> readDash(const Json& json);
void writeDash(Json& json, const std::optional<DashPattern>& dash);

}  // namespace vd
