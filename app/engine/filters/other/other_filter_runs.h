// The run bindings of the other family: stored values turned into pixel units for Custom, High
// Pass, HSB/HSL, Minimum, Maximum and Offset.
#pragma once

namespace vd {

// Binds the six filters' runs under their ids.
void bindOtherFilterRuns();

}  // namespace vd
