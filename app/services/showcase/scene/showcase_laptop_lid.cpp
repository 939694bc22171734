/*
 * Poses a laptop's lid and dims its screen from one opening angle, which both take through the
 * same clamp.
 */
#include "services/showcase/scene/showcase_laptop_lid.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <numbers>

namespace vd {

double showcaseSmoothstep(double x) {
    const double t = std::clamp(x, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double ShowcaseLaptopLid::angle(std::optional<double> angleDeg) const {
    return std::clamp(angleDeg.value_or(restAngle), 0.0, maxAngle);
}

glm::dmat4 ShowcaseLaptopLid::transform(std::optional<double> angleDeg) const {
    // With the default rest of 110, an angle of 90 gives a turn of +20 degrees about X.
    const double turn = (restAngle - angle(angleDeg)) * std::numbers::pi / 180.0;
    return glm::translate(glm::rotate(glm::translate(glm::dmat4(1), pivot), turn, glm::dvec3(1, 0, 0)), -pivot);
}

double ShowcaseLaptopLid::brightness(std::optional<double> angleDeg) const {
    return showcaseSmoothstep(angle(angleDeg) / 6.0);
}

}  // namespace vd
