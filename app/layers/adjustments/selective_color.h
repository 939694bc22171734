// Cyan, magenta, yellow and black corrections for each of nine colour ranges.
#pragma once

#include "framework/values/json.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vd {

enum class SelectiveColorMode : uint8_t { relative, absolute };

struct SelectiveColor {
    std::array<double, 9> c{};
    std::array<double, 9> m{};
    std::array<double, 9> y{};
    std::array<double, 9> k{};
    SelectiveColorMode mode = SelectiveColorMode::relative;

    // All 36 corrections within 1e-6 of 0, whatever the mode.
    bool isIdentity() const;
    SelectiveColor copyWith(std::optional<std::array<double, 9>> c = std::nullopt,
                            std::optional<std::array<double, 9>> m = std::nullopt,
                            std::optional<std::array<double, 9>> y = std::nullopt,
                            std::optional<std::array<double, 9>> k = std::nullopt,
                            std::optional<SelectiveColorMode> mode = std::nullopt) const;
    bool operator==(const SelectiveColor& other) const = default;
    size_t hash() const;
    std::optional<Json> toJson() const;
    // A list member that is absent or not a list reads as zeros; "abs" must be exactly true.
    static std::optional<SelectiveColor> fromJson(const Json& json);
};

}  // namespace vd
