// The layers of an icon decor, drawn on the look's ground under the glyph: path decors as vector
// icon layers authored on a 1000-unit square and scaled to the 1024-pixel canvas, corner-art
// decors as one generator layer. The same decor always gives the same layers but their ids.
#pragma once

#include "layers/base/editor_layer.h"
#include "services/templates/appicon_candidate.h"

#include <vector>

namespace vd {

std::vector<LayerPtr> appIconDecorLayers(const IconDecor& decor);

}  // namespace vd
