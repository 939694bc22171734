// Conversion to black and white with a brightness weight per colour range.
#pragma once

#include "framework/values/json.h"

#include <array>
#include <cstddef>
#include <optional>

namespace vd {

struct BlackWhiteMix {
    std::array<double, 8> w{};
    double amount = 1.0;  // inactive at 1e-6 or less

    bool isActive() const { return amount > 1e-6; }
    BlackWhiteMix copyWith(std::optional<std::array<double, 8>> w = std::nullopt,
                           std::optional<double> amount = std::nullopt) const {
        return BlackWhiteMix{w.value_or(this->w), amount.value_or(this->amount)};
    }
    bool operator==(const BlackWhiteMix& other) const = default;
    size_t hash() const;
    std::optional<Json> toJson() const;
    // "w" is used only as a list of exactly eight numbers; without it there is no mix.
    static std::optional<BlackWhiteMix> fromJson(const Json& json);
};

}  // namespace vd
