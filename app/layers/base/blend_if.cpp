/*
 * Converts blend-if settings to and from JSON, text and hashes. BlendIf handles the channel and
 * delegates its two ranges to BlendIfRange. Writing skips default parts and reading fills them in
 * again, so default settings become an empty object. Reading is lenient about the channel but
 * strict about ranges, whose errors pass through to the caller of BlendIf::fromJson.
 */
#include "layers/base/blend_if.h"

#include "framework/values/hash_combine.h"
#include "core/json/layer_json_fields.h"
#include "core/json/layer_read_error.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <string_view>

namespace vd {
namespace {

// Must keep the order of BlendIfChannel: an enum value is used as an index here, and channelNamed
// casts an index back to the enum.
constexpr std::array<std::string_view, 4> kChannelNames{"gray", "red", "green", "blue"};

// The match is exact, including case: "green" is found at index 2 and gives BlendIfChannel::green,
// while "Green" gives nullopt.
std::optional<BlendIfChannel> channelNamed(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string name = value.get<std::string>();
    for (size_t i = 0; i < kChannelNames.size(); ++i)
        if (kChannelNames[i] == name) return static_cast<BlendIfChannel>(i);
    return std::nullopt;
}

// An absent key means a full range, the counterpart of toJson leaving full ranges out.
BlendIfRange rangeMember(const Json& map, std::string_view key) {
    const Json* value = layer_json::member(map, key);
    return value == nullptr ? BlendIfRange{} : BlendIfRange::fromJson(*value);
}

}  // namespace

std::string blendIfChannelText(BlendIfChannel channel) {
    // The channel must be one of the four enum values, since the index is not checked.
    return "BlendIfChannel." + std::string(kChannelNames[static_cast<size_t>(channel)]);
}

// The parameters a to d replace lowStart, lowEnd, highStart and highEnd in that order.
BlendIfRange BlendIfRange::copyWith(std::optional<int> a, std::optional<int> b, std::optional<int> c,
                                    std::optional<int> d) const {
    return BlendIfRange{a.value_or(lowStart), b.value_or(lowEnd), c.value_or(highStart), d.value_or(highEnd)};
}

size_t BlendIfRange::hash() const {
    // Levels can be negative, as fromJson does not clamp; the cast wraps them in a defined way, so
    // equal ranges still hash alike.
    size_t h = static_cast<size_t>(lowStart);
    h = hashCombine(h, static_cast<size_t>(lowEnd));
    h = hashCombine(h, static_cast<size_t>(highStart));
    return hashCombine(h, static_cast<size_t>(highEnd));
}

std::string BlendIfRange::toString() const {
    return "BlendIfRange(" + std::to_string(lowStart) + "-" + std::to_string(lowEnd) + " .. " +
           std::to_string(highStart) + "-" + std::to_string(highEnd) + ")";
}

Json BlendIfRange::toJson() const {
    return Json::array({lowStart, lowEnd, highStart, highEnd});
}

BlendIfRange BlendIfRange::fromJson(const Json& list) {
    if (!list.is_array()) throw LayerTypeError("BlendIfRange: a range must be a list");
    std::array<int, 4> levels{};
    for (size_t i = 0; i < levels.size(); ++i) {
        // Tested inside the loop, so the first problem in list order decides the error: ["x"] is a
        // type error, [0, 0] an index error at the third level. Entries after the fourth are
        // ignored.
        if (i >= list.size()) throw LayerIndexError("BlendIfRange: a range needs four levels");
        const Json& entry = list[i];
        if (!entry.is_number()) throw LayerTypeError("BlendIfRange: levels must be numbers");
        // Read as a double so that the range can be checked before the cast; converting a NaN or a
        // value that does not fit an int is undefined in C++.
        const double level = entry.get<double>();
        // Levels are 8-bit; anything beyond int is no level at all.
        if (!std::isfinite(level) || std::abs(level) > 1e9) throw LayerTypeError("BlendIfRange: level out of range");
        // 12.9 becomes 12, -0.5 becomes 0 and 300 stays 300.
        levels[i] = static_cast<int>(std::trunc(level));
    }
    return BlendIfRange{levels[0], levels[1], levels[2], levels[3]};
}

BlendIf BlendIf::copyWith(std::optional<BlendIfChannel> newChannel, std::optional<BlendIfRange> newCurrent,
                          std::optional<BlendIfRange> newUnder) const {
    return BlendIf{newChannel.value_or(channel), newCurrent.value_or(current), newUnder.value_or(under)};
}

size_t BlendIf::hash() const {
    return hashCombine(hashCombine(static_cast<size_t>(channel), current.hash()), under.hash());
}

std::string BlendIf::toString() const {
    return "BlendIf(" + blendIfChannelText(channel) + ", current: " + current.toString() +
           ", under: " + under.toString() + ")";
}

Json BlendIf::toJson() const {
    Json json = Json::object();
    // Gray can be left out because fromJson falls back to it.
    if (channel != BlendIfChannel::gray) json["channel"] = std::string(kChannelNames[static_cast<size_t>(channel)]);
    if (!current.isFull()) json["current"] = current.toJson();
    if (!under.isFull()) json["under"] = under.toJson();
    return json;
}

BlendIf BlendIf::fromJson(const Json& map) {
    layer_json::requireMap(map, "BlendIf");
    const Json* channel = layer_json::member(map, "channel");
    return BlendIf{channel == nullptr ? BlendIfChannel::gray : channelNamed(*channel).value_or(BlendIfChannel::gray),
                   rangeMember(map, "current"), rangeMember(map, "under")};
}

}  // namespace vd
