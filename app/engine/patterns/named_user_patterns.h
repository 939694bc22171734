// The user patterns layers name: a bevel's pressed texture and a texture material's pictures,
// in the layers, their groups and the content of their smart objects. Read from the layers'
// fields, never from their stored form, so asking costs a walk of the trees.
#pragma once

#include "layers/base/editor_layer.h"

#include <set>
#include <string>
#include <vector>

namespace vd {

// Adds each "user:" reference the layers name.
void addUserPatternsNamedBy(const std::vector<LayerPtr>& layers, std::set<std::string>& refs);

}  // namespace vd
