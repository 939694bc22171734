// Which colour channels a layer writes; a channel that is off keeps what lies below.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <optional>
#include <string>

namespace vd {

struct ChannelMask {
    bool r = true;
    bool g = true;
    bool b = true;

    ChannelMask copyWith(std::optional<bool> r = std::nullopt, std::optional<bool> g = std::nullopt,
                         std::optional<bool> b = std::nullopt) const {
        return ChannelMask{r.value_or(this->r), g.value_or(this->g), b.value_or(this->b)};
    }

    bool allOn() const { return r && g && b; }
    bool operator==(const ChannelMask& other) const = default;
    size_t hash() const { return (r ? 1u : 0u) | (g ? 2u : 0u) | (b ? 4u : 0u); }
    std::string toString() const;

    // "r": false, "g": false, "b": false, each only when that channel is off.
    Json toJson() const;
    // Each a boolean or absent (true).
    static ChannelMask fromJson(const Json& map);
};

}  // namespace vd
