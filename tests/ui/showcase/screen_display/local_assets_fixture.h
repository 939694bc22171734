// Provider overrides that serve the Showcase's generated models and environments from the build
// folder, as the downloaded asset store would.
#pragma once

#include "framework/providers/override.h"

#include <vector>

namespace vd {

std::vector<Override> localShowcaseAssetOverrides();

}  // namespace vd
