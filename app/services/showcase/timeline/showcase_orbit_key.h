// A camera that looks at an anchor point from a direction and distance.
#pragma once

#include "framework/values/json.h"
#include "services/showcase/timeline/showcase_anchor.h"
#include "services/showcase/timeline/showcase_keyframe.h"

#include <optional>

namespace vd {

struct ShowcaseOrbitKey {
    ShowcaseAnchor anchor = ShowcaseAnchor::deviceCenter;
    double yawDeg = 0.0;
    double pitchDeg = 0.0;  // -89..89 on reading
    double rollDeg = 0.0;
    double distanceM = 0.36;  // 0.03..10 on reading
    double panX = 0.0;        // fraction of the frame's half-width at the anchor's distance
    double panY = 0.0;        // fraction of the half-height
    double focalMm = 50.0;    // 10..300 on reading, sensor 24 mm high

    // Throws std::invalid_argument for a number that is not finite.
    ShowcaseOrbitKey copyWith(std::optional<ShowcaseAnchor> anchor = std::nullopt,
                              std::optional<double> yawDeg = std::nullopt,
                              std::optional<double> pitchDeg = std::nullopt,
                              std::optional<double> rollDeg = std::nullopt,
                              std::optional<double> distanceM = std::nullopt, std::optional<double> panX = std::nullopt,
                              std::optional<double> panY = std::nullopt,
                              std::optional<double> focalMm = std::nullopt) const;

    bool operator==(const ShowcaseOrbitKey& other) const = default;
    size_t hash() const;

    Json toJson() const;
    // None when `value` is not an object.
    static std::optional<ShowcaseOrbitKey> fromJson(const Json& value);

    // The key the track stands at at `t`; an empty track gives the default key.
    static ShowcaseOrbitKey sample(const ShowcaseTrack<ShowcaseOrbitKey>& track, double t);
};

}  // namespace vd
