// A coloured rim or fill spot light placed around the centre of the device's bounds.
#pragma once

#include "framework/values/json.h"

#include <cstdint>
#include <optional>

namespace vd {

struct ShowcaseSpotLight {
    double yawDeg = 180.0;
    double elevationDeg = 20.0;   // -80..85 on reading
    double distanceM = 1.5;       // from the device's centre, 0.3..5 on reading
    double intensity = 400000.0;  // lumens, 0..2000000 on reading
    double coneDeg = 30.0;        // outer cone, 5..80 on reading
    uint32_t color = 0xFFFFFFFFu;

    // No clamps. Throws std::invalid_argument for a number that is not finite.
    ShowcaseSpotLight copyWith(std::optional<double> yawDeg = std::nullopt,
                               std::optional<double> elevationDeg = std::nullopt,
                               std::optional<double> distanceM = std::nullopt,
                               std::optional<double> intensity = std::nullopt,
                               std::optional<double> coneDeg = std::nullopt,
                               std::optional<uint32_t> color = std::nullopt) const;

    bool operator==(const ShowcaseSpotLight& other) const = default;
    size_t hash() const;

    Json toJson() const;
    static std::optional<ShowcaseSpotLight> fromJson(const Json& value);
};

}  // namespace vd
