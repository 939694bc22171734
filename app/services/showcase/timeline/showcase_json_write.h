// Writers of the value encodings that timeline JSON shares across its members.
#pragma once

#include "framework/values/json.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace vd::showcase_json {

// "#RRGGBB", upper case; alpha is not written.
std::string colourTextOf(uint32_t argb);

// [x, y, z] as reals.
Json vectorJson(const glm::dvec3& v);

}  // namespace vd::showcase_json
