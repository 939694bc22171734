// Fill opacity: a layer with an enabled effect or a material applies its fill opacity to its body
// only, inside the effect renderer, and composites with its opacity alone; any other layer
// composites with opacity x fill opacity.
#pragma once

namespace vd {

class EditorLayer;

bool separatesFillOpacity(const EditorLayer& layer);
double compositeAlphaFor(const EditorLayer& layer);
double bodyAlphaFor(const EditorLayer& layer);

}  // namespace vd
