// Asset ids become folder names: only ids of lower-case letters, digits and underscores are
// ever used, so no id can reach outside the library folder.
#pragma once

#include "services/polyhaven/model/polyhaven_asset_id.h"

#include <string_view>

namespace vd {

inline bool isValidHdriAssetId(std::string_view id) {
    return isValidPolyHavenAssetId(id);
}

}  // namespace vd
