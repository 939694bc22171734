// The distort family's filter declarations, in the order the registry lists them.
#pragma once

#include "engine/filters/model/filter_spec.h"

#include <vector>

namespace vd {

// Built on first use and kept for the process.
const std::vector<FilterSpec>& distortFilterSpecs();

}  // namespace vd
