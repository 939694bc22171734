#include "engine/render3d/camera3d.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <numbers>

namespace vd {

glm::dvec3 Camera3D::eyePosition() const {
    return target + distance * glm::dvec3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
}

glm::dvec3 Camera3D::up() const {
    const glm::dvec3 up(0, 1, 0);
    if (roll == 0) return up;
    const glm::dvec3 axis = target - eyePosition();
    const double length = glm::length(axis);
    if (!(length > 0)) return up;
    return glm::angleAxis(roll, axis / length) * up;
}

glm::dmat4 Camera3D::viewProjection(double aspect, double near, double far) const {
    const double f = 1 / std::tan(fovDeg * std::numbers::pi / 180 / 2);
    glm::dmat4 p(0);
    p[0][0] = f / aspect;
    p[1][1] = f;
    p[2][2] = (far + near) / (near - far);
    p[3][2] = 2 * far * near / (near - far);
    p[2][3] = -1;
    return p * glm::lookAtRH(eyePosition(), target, this->up());
}

std::array<double, 8> Camera3D::numbers() const {
    return {target.x, target.y, target.z, distance, yaw, pitch, roll, fovDeg};
}

Camera3D Camera3D::fromNumbers(const std::array<double, 8>& n) {
    return Camera3D{{n[0], n[1], n[2]}, n[3], n[4], n[5], n[6], n[7]};
}

}  // namespace vd
