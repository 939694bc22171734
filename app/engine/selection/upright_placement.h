// Whether an alpha channel's placement neither rotates nor skews and scales both axes by a
// positive factor: the placements channel editing works on.
#pragma once

#include <glm/mat4x4.hpp>

namespace vd {

bool isUprightPlacement(const glm::dmat4& transform);

}  // namespace vd
