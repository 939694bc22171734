// The layer effect renderer plugged into the engine: the compositor's effect members, the reach
// provider, the invalidations from picture and mask changes and from the document holder, and
// the flatten's warmer of effect programs and contour tables.
#pragma once

namespace vd {

void installEffectRenderer();

}  // namespace vd
