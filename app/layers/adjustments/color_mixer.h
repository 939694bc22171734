// Hue, saturation and luminance shifts for each of eight colour ranges.
#pragma once

#include "framework/values/json.h"

#include <array>
#include <cstddef>
#include <optional>

namespace vd {

struct ColorMixer {
    std::array<double, 8> h{};
    std::array<double, 8> s{};
    std::array<double, 8> l{};

    bool isIdentity() const;
    ColorMixer copyWith(std::optional<std::array<double, 8>> h = std::nullopt,
                        std::optional<std::array<double, 8>> s = std::nullopt,
                        std::optional<std::array<double, 8>> l = std::nullopt) const;
    bool operator==(const ColorMixer& other) const = default;
    size_t hash() const;
    // None when neutral.
    std::optional<Json> toJson() const;
    // None when absent or neutral; "h", "s", "l" must be lists of numbers.
    static std::optional<ColorMixer> fromJson(const Json& json);
};

}  // namespace vd
