// Aperture and focus of the camera.
#pragma once

#include "framework/values/json.h"
#include "services/showcase/timeline/showcase_keyframe.h"

#include <glm/vec3.hpp>

#include <optional>

namespace vd {

struct ShowcaseLensKey {
    double fStop = 4.0;         // 1..22 on reading; smaller blurs more
    double focusOffsetM = 0.0;  // added to the focus distance, away from the camera
    // In the device's own coordinates (before its pose); none measures to the camera's target.
    std::optional<glm::dvec3> focusPoint{};

    // `clearFocusPoint` wins over a given focus point. Throws std::invalid_argument for a
    // number that is not finite.
    ShowcaseLensKey copyWith(std::optional<double> fStop = std::nullopt,
                             std::optional<double> focusOffsetM = std::nullopt,
                             std::optional<glm::dvec3> focusPoint = std::nullopt, bool clearFocusPoint = false) const;

    bool operator==(const ShowcaseLensKey& other) const = default;
    size_t hash() const;

    Json toJson() const;
    static std::optional<ShowcaseLensKey> fromJson(const Json& value);
    static ShowcaseLensKey sample(const ShowcaseTrack<ShowcaseLensKey>& track, double t);
    // The focus point at `t`: a straight eased line between two keys that both have one, held
    // from a key that has one to the next key, none from a key without one. `track` not empty.
    static std::optional<glm::dvec3> samplePoint(const ShowcaseTrack<ShowcaseLensKey>& track, double t);
};

}  // namespace vd
