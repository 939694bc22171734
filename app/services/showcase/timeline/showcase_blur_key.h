// The sharp region of region blur. The numbers are held as constructed; the accessors clamp.
#pragma once

#include "framework/values/json.h"
#include "services/showcase/timeline/showcase_keyframe.h"

#include <algorithm>
#include <optional>

namespace vd {

struct ShowcaseBlurKey {
    double rawCx = 0.5;
    double rawCy = 0.5;
    double rawRadius = 0.35;
    double rawFeather = 0.5;
    double rawStrength = 0.012;

    // Centre as fractions of the frame's width (from the left) and height (from the top).
    double cx() const { return std::clamp(rawCx, 0.0, 1.0); }
    double cy() const { return std::clamp(rawCy, 0.0, 1.0); }
    // Outer radius, fraction of the frame's shorter side.
    double radius() const { return std::clamp(rawRadius, 0.02, 1.5); }
    // Fraction of the radius over which sharp fades to blurred.
    double feather() const { return std::clamp(rawFeather, 0.0, 1.0); }
    // Blur sigma outside the region, fraction of the frame height.
    double strength() const { return std::clamp(rawStrength, 0.0, 0.05); }

    // A number passed in is stored unchanged; every other is stored clamped. Throws
    // std::invalid_argument for a number that is not finite.
    ShowcaseBlurKey copyWith(std::optional<double> cx = std::nullopt, std::optional<double> cy = std::nullopt,
                             std::optional<double> radius = std::nullopt, std::optional<double> feather = std::nullopt,
                             std::optional<double> strength = std::nullopt) const;

    // Compared by the clamped values.
    bool operator==(const ShowcaseBlurKey& other) const;
    size_t hash() const;

    // Writes the clamped values; reads the numbers unclamped.
    Json toJson() const;
    static std::optional<ShowcaseBlurKey> fromJson(const Json& value);
    static ShowcaseBlurKey sample(const ShowcaseTrack<ShowcaseBlurKey>& track, double t);
};

}  // namespace vd
