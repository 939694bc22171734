// The blur gallery family's filter declarations, in the order the registry lists them.
#pragma once

#include "engine/filters/model/filter_spec.h"

#include <optional>
#include <vector>

namespace vd {

// Built on first use and kept for the process.
const std::vector<FilterSpec>& blurGalleryFilterSpecs();

}  // namespace vd

namespace vd {

class FilterValues;
class BlurPin;

// The pins of "pins" whose kind is switched on ("iris", "tilt", "spin"), in list order.
std::vector<BlurPin> enabledGalleryPins(const FilterValues& values);
// Iris pins add their blur, tilt pins blur x (|distortion| + 1), plus 2; any enabled spin pin
// means no support.
std::optional<double> blurGallerySupport(const FilterValues& values);

}  // namespace vd
