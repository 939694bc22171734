// Every filter declaration the application knows, and their lookup by id. Stored smart
// filters name their filter by id only, so every use of a stored filter goes through here.
#pragma once

#include "engine/filters/model/filter_spec.h"

#include <string_view>
#include <vector>

namespace vd {

// The family lists joined in order: legacy, blur, Blur Gallery, sharpen, noise, distort,
// pixelate, stylize, render, other. Built on first use, never changed afterwards.
const std::vector<FilterSpec>& filterSpecs();

// The first declaration whose id equals the text exactly (case-sensitive), or null.
const FilterSpec* filterSpecById(std::string_view id);

}  // namespace vd
