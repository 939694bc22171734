// The advanced blending options every layer carries: mask and effects, blend-if, written
// channels, knockout, how clipped layers blend, and the seed of the dissolve pattern.
#pragma once

#include "framework/values/json.h"
#include "layers/base/blend_if.h"
#include "layers/base/channel_mask.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

enum class Knockout { none, shallow, deep };

std::string_view knockoutName(Knockout knockout);
// "Knockout." followed by the value's name.
std::string knockoutText(Knockout knockout);

struct LayerBlending {
    bool maskHidesEffects = false;
    BlendIf blendIf{};
    ChannelMask channels{};
    Knockout knockout = Knockout::none;
    bool blendClippedAsGroup = true;
    int64_t dissolveSeed = 0;

    LayerBlending copyWith(std::optional<bool> maskHidesEffects = std::nullopt,
                           std::optional<BlendIf> blendIf = std::nullopt,
                           std::optional<ChannelMask> channels = std::nullopt,
                           std::optional<Knockout> knockout = std::nullopt,
                           std::optional<bool> blendClippedAsGroup = std::nullopt,
                           std::optional<int64_t> dissolveSeed = std::nullopt) const;

    bool isDefault() const { return *this == LayerBlending{}; }
    bool operator==(const LayerBlending& other) const = default;
    size_t hash() const;
    std::string toString() const;

    // Only what differs from the default, in the order maskHidesEffects, knockout,
    // blendClippedAsGroup, blendIf, channels, dissolveSeed; the default writes {}.
    Json toJson() const;
    // Absent members take their defaults; a present member of the wrong JSON type is a
    // LayerTypeError; an unknown knockout name reads as none.
    static LayerBlending fromJson(const Json& map);
};

}  // namespace vd
