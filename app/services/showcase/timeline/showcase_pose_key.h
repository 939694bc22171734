// The device's rotation and offset from its rest pose.
#pragma once

#include "framework/values/json.h"
#include "services/showcase/timeline/showcase_keyframe.h"

#include <optional>

namespace vd {

struct ShowcasePoseKey {
    double yawDeg = 0.0;
    double pitchDeg = 0.0;
    double rollDeg = 0.0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    // Throws std::invalid_argument for a number that is not finite.
    ShowcasePoseKey copyWith(std::optional<double> yawDeg = std::nullopt, std::optional<double> pitchDeg = std::nullopt,
                             std::optional<double> rollDeg = std::nullopt, std::optional<double> x = std::nullopt,
                             std::optional<double> y = std::nullopt, std::optional<double> z = std::nullopt) const;

    bool operator==(const ShowcasePoseKey& other) const = default;
    size_t hash() const;

    Json toJson() const;
    static std::optional<ShowcasePoseKey> fromJson(const Json& value);
    static ShowcasePoseKey sample(const ShowcaseTrack<ShowcasePoseKey>& track, double t);
};

}  // namespace vd
