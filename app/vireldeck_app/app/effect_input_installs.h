// The effect inputs that come later than a paint, plugged into the engine: the bevel painter and
// its field cache, the settle loop of final renders, and the flatten's warmer of those inputs.
#pragma once

namespace vd {

void installEffectInputs();

}  // namespace vd
