// The cost model of every filter (FilterCost, in nanoseconds of one core a pixel), from timings of
// each run at its defaults and with each parameter at either end of its range on 1024 and 2048
// pixel images, and of the dearest at their defaults on 3840 x 2160 ones. A model follows what its algorithm does with its parameters: a median's window
// sweep grows with its radius, a motion blur adds a pass each time its distance doubles, Smart
// Blur samples a grid set by its quality; filters whose work does not depend on their values cost
// a constant. Estimates, rounded up: they decide when a run is too costly for its image, not how
// long it takes.
#pragma once

#include "engine/filters/model/filter_spec.h"

#include <string_view>

namespace vd {

// The model of the filter with this id; none for an id without one.
FilterCost filterCostModel(std::string_view id);

}  // namespace vd
