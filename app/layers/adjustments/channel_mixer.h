// A 3x3 channel mixer: row i gives output channel i (red, green, blue) as weights of the input.
#pragma once

#include "framework/values/json.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace vd {

struct ChannelMixer {
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    // Every output the same weighted sum; weights other than three values give 0.3, 0.59, 0.11.
    static ChannelMixer monochrome(const std::vector<double>& weights);
    std::array<double, 3> monochromeWeights() const { return {m[0], m[1], m[2]}; }

    bool isIdentity() const;
    ChannelMixer copyWith(std::optional<std::array<double, 9>> m = std::nullopt) const {
        return ChannelMixer{m.value_or(this->m)};
    }
    bool operator==(const ChannelMixer& other) const = default;
    size_t hash() const;
    std::optional<Json> toJson() const;
    // Only a list of exactly nine numbers is used.
    static std::optional<ChannelMixer> fromJson(const Json& json);
};

}  // namespace vd
