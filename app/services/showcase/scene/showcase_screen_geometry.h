// One flat screen of a device model in its local frame.
#pragma once

#include "framework/values/json.h"

#include <glm/vec3.hpp>

#include <optional>

namespace vd {

struct ShowcaseScreenGeometry {
    double width = 0.065;   // metres, above 0
    double height = 0.141;  // metres, above 0
    glm::dvec3 center{0, 0, 0};
    glm::dvec3 normal{0, 0, 1};  // unit, out of the screen
    glm::dvec3 up{0, 1, 0};      // unit, towards the top edge

    // The normalised up × normal.
    glm::dvec3 right() const;
    // The point at fractions (u right, v down) from the top-left corner.
    glm::dvec3 at(double u, double v) const;

    bool operator==(const ShowcaseScreenGeometry&) const = default;

    // None unless an object with positive "width" and "height" and three-number "center",
    // "normal" and "up"; normal and up are normalised (a zero one is refused).
    static std::optional<ShowcaseScreenGeometry> fromJson(const Json& value);
};

}  // namespace vd
