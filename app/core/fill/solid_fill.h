// A fill of one colour (32-bit ARGB).
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace vd {

struct SolidFill {
    uint32_t color = 0;

    SolidFill copyWith(std::optional<uint32_t> newColor = std::nullopt) const {
        return SolidFill{newColor.value_or(color)};
    }

    bool operator==(const SolidFill& other) const = default;
    size_t hash() const { return std::hash<uint32_t>{}(color); }

    // {"type": "solid", "color": ARGB}.
    Json toJson() const;
    // Throws std::invalid_argument unless "color" is an integer.
    static SolidFill fromJson(const Json& json);
};

}  // namespace vd
