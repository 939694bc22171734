// The kinds that take a text wrap (vector icon, smart object, shape, path, image and group
// layers) and the one way a wrap is set on a layer. Every other kind, the animated image
// included, carries none.
#pragma once

#include "layers/base/editor_layer.h"
#include "layers/text_wrap/text_wrap.h"

#include <optional>

namespace vd {

bool takesTextWrap(const EditorLayer& layer);

// A copy made with the kind's own copy operation, with the wrap set, or cleared when none is
// given; a layer of a kind that takes no wrap comes back as it is.
LayerPtr withTextWrap(const LayerPtr& layer, const std::optional<TextWrap>& wrap);

}  // namespace vd
