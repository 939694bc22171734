// The nib of a pen: only flatEnds and the presence of a nib change drawing; the rest is carried.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <optional>

namespace vd {

struct StrokeShape {
    double variance = 0.0;
    double nibAngle = 0.0;
    double nibContrast = 0.0;
    double nibAmp = 1.0;
    double openAt = 0.0;
    bool flatEnds = false;

    StrokeShape copyWith(std::optional<double> variance = std::nullopt, std::optional<double> nibAngle = std::nullopt,
                         std::optional<double> nibContrast = std::nullopt, std::optional<double> nibAmp = std::nullopt,
                         std::optional<double> openAt = std::nullopt,
                         std::optional<bool> flatEnds = std::nullopt) const;

    bool operator==(const StrokeShape& other) const = default;
    size_t hash() const;

    // Only what differs from the defaults; the angle and amplitude only with a contrast.
    Json toJson() const;
    // A member of the wrong type throws std::invalid_argument.
    static StrokeShape fromJson(const Json& json);
};

}  // namespace vd
