// One colour stop of a gradient: a 32-bit ARGB colour at a position from 0 to 1.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vd {

struct GradientStop {
    const uint32_t color = 0;
    const double position = 0.0;

    GradientStop copyWith(std::optional<uint32_t> color = std::nullopt,
                          std::optional<double> position = std::nullopt) const;

    bool operator==(const GradientStop& other) const = default;
    size_t hash() const;

    nlohmann::json toJson() const;
    // Throws std::invalid_argument when "color" is not an integer or "position" not a number.
    static GradientStop fromJson(const nlohmann::json& json);
};

}  // namespace vd
