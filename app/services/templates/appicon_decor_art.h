// The corner-art decors of an app-icon look: one generator layer over the whole canvas drawing a
// corner art coloured from the decor's colour.
#pragma once

#include "layers/base/editor_layer.h"
#include "services/templates/appicon_candidate.h"

namespace vd {

class SeededRandom;

// `random` continues the decor's own draws. Throws std::logic_error for a path kind.
LayerPtr appIconDecorArtLayer(const IconDecor& decor, SeededRandom& random);

}  // namespace vd
