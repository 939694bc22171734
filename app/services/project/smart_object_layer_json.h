// The JSON of the smart object layer and of its smart filter entries.
#pragma once

#include "layers/smart_object/smart_filter_entry.h"
#include "services/project/layer_codec.h"

#include <optional>
#include <vector>

namespace vd {

LayerPtr smartObjectLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                                  LayerReadContext& context);
void smartObjectLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets);

// None for a value that is not a map or lacks a non-empty "id"; an entry whose kind or content
// does not check is held unknown, as read.
std::optional<SmartFilterEntry> smartFilterEntryFromJson(const Json& json, const AssetLoader& loadAsset);
// A value that is not a list gives no entries.
std::vector<SmartFilterEntry> smartFiltersFromJson(const Json& json, const AssetLoader& loadAsset);

}  // namespace vd
