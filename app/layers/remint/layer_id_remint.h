// Fresh identifiers for every layer of an opened project, with every reference to them in
// the raw layer JSON and in the role tables of the studio and template metadata rewritten.
#pragma once

#include "framework/values/json.h"

#include <functional>
#include <map>
#include <string>

namespace vd {

using RemintMap = std::map<std::string, std::string>;

// Layer JSON nested deeper than this is refused (LayerStateError) rather than walked.
inline constexpr int kMaxLayerJsonDepth = 256;

// A layer node is a map with a "type" key and a string "id" (layer effects included). Each old
// identifier gets one new one from `newId` (IdGenerator::generate when empty); node ids, the
// reference keys (layerId, focusPlaneId, sourceId, placedId, skyLayerId, foregroundLayerId)
// and the keys of the metadata's "roles" maps are rewritten in place. Returns old -> new.
RemintMap remintLayerIds(Json& layers, Json* studioMeta = nullptr, Json* templateMeta = nullptr,
                         const std::function<std::string()>& newId = {});

}  // namespace vd
