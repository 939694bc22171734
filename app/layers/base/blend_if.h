// Blend-if: the level ranges of the layer's own pixels and of the pixels below that let the
// layer through, judged on one channel.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <optional>
#include <string>

namespace vd {

enum class BlendIfChannel { gray, red, green, blue };

// "BlendIfChannel." followed by the value's name.
std::string blendIfChannelText(BlendIfChannel channel);

// Four levels on the 0 to 255 scale: the ends of the lower fade, then of the upper fade.
struct BlendIfRange {
    int lowStart = 0;
    int lowEnd = 0;
    int highStart = 255;
    int highEnd = 255;

    BlendIfRange copyWith(std::optional<int> lowStart = std::nullopt, std::optional<int> lowEnd = std::nullopt,
                          std::optional<int> highStart = std::nullopt, std::optional<int> highEnd = std::nullopt) const;

    // Exactly (0, 0, 255, 255): everything passes.
    bool isFull() const { return *this == BlendIfRange{}; }
    bool operator==(const BlendIfRange& other) const = default;
    size_t hash() const;
    // "BlendIfRange(lowStart-lowEnd .. highStart-highEnd)".
    std::string toString() const;

    // [lowStart, lowEnd, highStart, highEnd].
    Json toJson() const;
    // Entries 0 to 3 must be numbers, each truncated toward zero and not clamped; a value that is
    // not a list or an entry that is not a number is a LayerTypeError, a shorter list a
    // LayerIndexError.
    static BlendIfRange fromJson(const Json& list);
};

struct BlendIf {
    BlendIfChannel channel = BlendIfChannel::gray;
    BlendIfRange current{};  // the layer's own pixels
    BlendIfRange under{};    // the pixels below

    BlendIf copyWith(std::optional<BlendIfChannel> channel = std::nullopt,
                     std::optional<BlendIfRange> current = std::nullopt,
                     std::optional<BlendIfRange> under = std::nullopt) const;

    // Not both ranges full.
    bool isActive() const { return !current.isFull() || !under.isFull(); }
    // What the blend shader is told: -1 when inactive, else the channel's index.
    int shaderChannel() const { return isActive() ? static_cast<int>(channel) : -1; }

    bool operator==(const BlendIf& other) const = default;
    size_t hash() const;
    std::string toString() const;

    // Only what differs from the default: "channel", "current", "under".
    Json toJson() const;
    // "channel" by name (anything else gives gray); "current" and "under" lists when present.
    static BlendIf fromJson(const Json& map);
};

}  // namespace vd
