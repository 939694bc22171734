// A camera placed freely in the world.
#pragma once

#include "framework/values/json.h"
#include "services/showcase/timeline/showcase_keyframe.h"

#include <glm/vec3.hpp>

#include <optional>

namespace vd {

struct ShowcaseFreeKey {
    glm::dvec3 position{0.0, 0.0, 0.36};
    glm::dvec3 target{0.0, 0.0, 0.0};
    double rollDeg = 0.0;
    double focalMm = 50.0;  // 10..300 on reading

    // Throws std::invalid_argument for a number that is not finite.
    ShowcaseFreeKey copyWith(std::optional<glm::dvec3> position = std::nullopt,
                             std::optional<glm::dvec3> target = std::nullopt,
                             std::optional<double> rollDeg = std::nullopt,
                             std::optional<double> focalMm = std::nullopt) const;

    bool operator==(const ShowcaseFreeKey& other) const = default;
    size_t hash() const;

    Json toJson() const;
    static std::optional<ShowcaseFreeKey> fromJson(const Json& value);
    static ShowcaseFreeKey sample(const ShowcaseTrack<ShowcaseFreeKey>& track, double t);
};

}  // namespace vd
