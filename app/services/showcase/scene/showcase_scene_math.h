// The small maths the scene's placement code shares: degrees to radians and moving a point by a
// transform.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <numbers>

namespace vd {

inline double showcaseRadians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

inline glm::dvec3 showcaseTransformPoint(const glm::dmat4& m, const glm::dvec3& p) {
    return glm::dvec3(m * glm::dvec4(p, 1.0));
}

}  // namespace vd
