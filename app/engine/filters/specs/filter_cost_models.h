// The cost model of every filter (FilterCost, in nanoseconds of one core a pixel), from the core
// time of each run on a photo-like picture at its defaults at one and two pixels a unit, with
// each value at either end of its range and at the dearest mixes of values, on a server core busy
// with other work (bench/filter_cost_models_bench), and of the dearest at their defaults on
// 3840 x 2160 ones (bench/filter_budget_bench). A model follows what its algorithm does with its
// values and its picture: a median's window sweep grows with its radius, a motion blur adds a
// pass each time its distance doubles, Surface Blur weighs the levels within its threshold; filters
// whose work does not depend on their values cost a constant. Rounded up above every run seen, so
// that a run's budget is never overrun unseen; they decide when a run is too costly for its image,
// not how long it takes.
#pragma once

#include "engine/filters/model/filter_spec.h"

#include <string_view>

namespace vd {

// The model of the filter with this id; none for an id without one.
FilterCost filterCostModel(std::string_view id);

}  // namespace vd
