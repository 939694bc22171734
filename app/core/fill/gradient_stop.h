// One colour stop of a gradient: a 32-bit ARGB colour at a position from 0 to 1.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vd {

struct GradientStop {
    uint32_t color = 0;
    double position = 0.0;

    // Throws std::invalid_argument for a non-finite position.
    GradientStop copyWith(std::optional<uint32_t> color = std::nullopt,
                          std::optional<double> position = std::nullopt) const;

    bool operator==(const GradientStop& other) const = default;
    size_t hash() const;

    // {"color": ARGB, "position": number}.
    Json toJson() const;
    // Throws std::invalid_argument when "color" is not an integer or "position" not a finite number.
    static GradientStop fromJson(const Json& json);
};

}  // namespace vd
