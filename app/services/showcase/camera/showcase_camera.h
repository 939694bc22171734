// One evaluated camera: where it stands, what it looks at, its roll and its focal length.
#pragma once

#include "framework/values/json.h"

#include <glm/vec3.hpp>

#include <cstddef>

namespace vd {

struct ShowcaseCamera {
    glm::dvec3 position{0.0, 0.0, 0.36};
    glm::dvec3 target{0.0, 0.0, 0.0};
    double roll = 0.0;            // radians about the view axis
    double focalLengthMm = 50.0;  // on a sensor 24 mm high

    bool operator==(const ShowcaseCamera& other) const = default;
    size_t hash() const;

    // {"position": [x, y, z], "target": [x, y, z], "roll", "focalLengthMm"}.
    Json toJson() const;
};

}  // namespace vd
