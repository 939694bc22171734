// The twelve built-in effect contours, in their fixed menu order.
#pragma once

#include "layers/effects/contour/effect_contour.h"

#include <string>
#include <vector>

namespace vd {

struct ContourPreset {
    std::string id{};
    std::string name{};
    EffectContour contour;
};

const std::vector<ContourPreset>& contourPresets();

// The first preset with this id, or nullptr.
const ContourPreset* contourPresetById(std::string_view id);

}  // namespace vd
