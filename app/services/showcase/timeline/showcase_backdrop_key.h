// The colour of the studio backdrop at a key, interpolated between keys in OKLCH.
#pragma once

#include "framework/values/json.h"
#include "services/showcase/timeline/showcase_keyframe.h"

#include <cstdint>
#include <optional>

namespace vd {

// What an empty backdrop track samples to.
inline constexpr uint32_t kShowcaseDefaultBackdrop = 0xFFE8E4DCu;

struct ShowcaseBackdropKey {
    uint32_t color = kShowcaseDefaultBackdrop;  // ARGB, opaque sRGB

    bool operator==(const ShowcaseBackdropKey& other) const = default;
    size_t hash() const { return std::hash<uint32_t>{}(color); }

    Json toJson() const;
    // None when `value` is not an object or its "color" is not valid "#RRGGBB" text.
    static std::optional<ShowcaseBackdropKey> fromJson(const Json& value);
    static ShowcaseBackdropKey sample(const ShowcaseTrack<ShowcaseBackdropKey>& track, double t);
};

}  // namespace vd
