// Hue and saturation shifts of the red, green and blue primaries, and a shadow tint.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <optional>

namespace vd {

struct CameraCalibration {
    double rH = 0.0;
    double rS = 0.0;
    double gH = 0.0;
    double gS = 0.0;
    double bH = 0.0;
    double bS = 0.0;
    double shadowTint = 0.0;

    bool isIdentity() const;
    CameraCalibration copyWith(std::optional<double> rH = std::nullopt, std::optional<double> rS = std::nullopt,
                               std::optional<double> gH = std::nullopt, std::optional<double> gS = std::nullopt,
                               std::optional<double> bH = std::nullopt, std::optional<double> bS = std::nullopt,
                               std::optional<double> shadowTint = std::nullopt) const;
    bool operator==(const CameraCalibration& other) const = default;
    size_t hash() const;
    std::optional<Json> toJson() const;
    static std::optional<CameraCalibration> fromJson(const Json& json);
};

}  // namespace vd
