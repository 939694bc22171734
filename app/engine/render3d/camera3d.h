// The orbit camera of the CPU renderer: a target, a distance and yaw, pitch and roll in radians.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>

namespace vd {

struct Camera3D {
    glm::dvec3 target{0};
    double distance = 1;
    double yaw = 0;
    double pitch = 0;
    double roll = 0;
    double fovDeg = 35;

    // Yaw 0 and pitch 0 put the eye on the target's +Z side; positive pitch raises it.
    glm::dvec3 eyePosition() const;
    glm::dvec3 up() const;
    // Perspective (depth −1 … 1) times the look-at view.
    glm::dmat4 viewProjection(double aspect, double near, double far) const;

    // The eight numbers that cross to the render lanes, and back.
    std::array<double, 8> numbers() const;
    static Camera3D fromNumbers(const std::array<double, 8>& numbers);
};

}  // namespace vd
