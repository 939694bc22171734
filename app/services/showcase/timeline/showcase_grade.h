// The colour grade of a Showcase; every field at its neutral value is no grade at all.
#pragma once

#include "framework/values/json.h"
#include "services/showcase/timeline/showcase_setting_kinds.h"

#include <optional>

namespace vd {

struct ShowcaseGrade {
    ShowcaseToneMapper toneMapper = ShowcaseToneMapper::linear;
    double exposureEv = 0.0;   // -1.5..1.5 on reading
    double contrast = 1.0;     // 0.6..1.4
    double saturation = 1.0;   // 0.3..1.5
    double temperature = 0.0;  // -1..1
    double tint = 0.0;         // -1..1
    double shadows = 0.0;      // -0.5..0.5
    double highlights = 0.0;   // -0.5..0.5
    double vignette = 0.0;     // 0..1

    // No clamps. Throws std::invalid_argument for a number that is not finite.
    ShowcaseGrade copyWith(std::optional<ShowcaseToneMapper> toneMapper = std::nullopt,
                           std::optional<double> exposureEv = std::nullopt,
                           std::optional<double> contrast = std::nullopt,
                           std::optional<double> saturation = std::nullopt,
                           std::optional<double> temperature = std::nullopt, std::optional<double> tint = std::nullopt,
                           std::optional<double> shadows = std::nullopt,
                           std::optional<double> highlights = std::nullopt,
                           std::optional<double> vignette = std::nullopt) const;

    bool isNeutral() const { return *this == ShowcaseGrade{}; }

    bool operator==(const ShowcaseGrade& other) const = default;
    size_t hash() const;

    // Only the members that differ from neutral.
    Json toJson() const;
    static std::optional<ShowcaseGrade> fromJson(const Json& value);
};

}  // namespace vd
