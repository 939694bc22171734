// The lid rig of a laptop: the lid turns about a line through `pivot` along the local X axis.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace vd {

struct ShowcaseLaptopLid {
    glm::dvec3 pivot{0, 0, 0};
    double restAngle = 110;  // degrees; the model is built at this opening
    double maxAngle = 135;   // degrees; 0 < restAngle <= maxAngle <= 180

    // The fold track's angle, or the rest angle when there is none, within 0..maxAngle.
    double angle(std::optional<double> angleDeg) const;
    // The lid's pose: identity at the rest angle; wider turns the lid's top towards -Z.
    glm::dmat4 transform(std::optional<double> angleDeg) const;
    // Dark when shut, full from 6 degrees open.
    double brightness(std::optional<double> angleDeg) const;

    bool operator==(const ShowcaseLaptopLid&) const = default;
};

// t·t·(3 − 2t) of x clamped to 0..1.
double showcaseSmoothstep(double x);

}  // namespace vd
