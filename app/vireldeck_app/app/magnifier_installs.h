// Installs the magnifier painter: the compositor's magnifier member draws the lens over its
// backdrop, the layer's own body is its ring, and the lens bodies take the lens outline.
#pragma once

namespace vd {

void installMagnifierPainting();

}  // namespace vd
