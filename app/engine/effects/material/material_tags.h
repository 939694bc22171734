// The effect key's tags of what a material waits for: each texture picture decoded or pending and
// the lit texture program loaded, or the frost noise of a frosted or grained glass. A pass drawn
// with a fallback gets a new key once its input lands.
#pragma once

#include <string>

namespace vd {

class LayerMaterial;

std::string materialTags(const LayerMaterial& material);

}  // namespace vd
