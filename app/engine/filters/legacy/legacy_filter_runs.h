// The run bindings of the legacy family: stylize, distort and pixelate on the engine's image
// operations.
#pragma once

namespace vd {

// Binds the three filters' runs under their ids.
void bindLegacyFilterRuns();

}  // namespace vd
