// Decorative props scattered around the device and the podium it may stand on.
#pragma once

#include "framework/values/json.h"
#include "services/showcase/timeline/showcase_setting_kinds.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vd {

struct ShowcasePropsChange;

struct ShowcaseProps {
    std::set<ShowcasePropFamily> families{};
    std::vector<std::string> assetIds{};  // catalog identifiers
    int64_t count = 6;                    // 0..12
    int64_t seed = 1;                     // a new seed is a new layout
    bool floating = false;                // props hover and drift instead of resting
    ShowcasePropColour colour = ShowcasePropColour::mixed;
    std::optional<uint32_t> tint{};  // ARGB, the colour in `single` mode
    std::optional<std::string> presetId{};
    std::optional<std::string> podium{};
    std::optional<std::string> podiumFinish{};
    std::optional<uint32_t> podiumTint{};

    // `count` (given or kept) is clamped into 0..12; a clear flag wins over a given value.
    ShowcaseProps copyWith(const ShowcasePropsChange& change) const;

    // At least one prop from some family or asset.
    bool scatters() const { return count >= 1 && (!families.empty() || !assetIds.empty()); }
    // Scatters, or stands the device on a podium.
    bool isOn() const { return scatters() || podium.has_value(); }
    // Exactly the one split-basalt prop, which has its own layout rule.
    bool hasSplitBasalt() const { return assetIds.size() == 1 && assetIds.front() == "prop_split_basalt"; }

    bool operator==(const ShowcaseProps& other) const = default;
    size_t hash() const;

    Json toJson() const;
    static std::optional<ShowcaseProps> fromJson(const Json& value);
};

struct ShowcasePropsChange {
    std::optional<std::set<ShowcasePropFamily>> families{};
    std::optional<std::vector<std::string>> assetIds{};
    std::optional<int64_t> count{};
    std::optional<int64_t> seed{};
    std::optional<bool> floating{};
    std::optional<ShowcasePropColour> colour{};
    std::optional<uint32_t> tint{};
    std::optional<std::string> presetId{};
    std::optional<std::string> podium{};
    std::optional<std::string> podiumFinish{};
    std::optional<uint32_t> podiumTint{};
    bool clearPreset = false;
    bool clearPodium = false;
    bool clearPodiumFinish = false;
    bool clearPodiumTint = false;
};

}  // namespace vd
