// Hands every text layer of a page the obstacles that reach its box, in that box's space, and
// lets a text of automatic height follow its wrapped height. Copies only what changes.
#pragma once

#include "layers/text_wrap/pass/wrap_obstacles.h"

#include <optional>
#include <vector>

namespace vd {

// The page with wrap applied; none when no layer changed.
std::optional<std::vector<LayerPtr>> applyTextWrap(const std::vector<LayerPtr>& layers, uint64_t generation,
                                                   const WrapPolygonsFor& polygonsFor);

}  // namespace vd
