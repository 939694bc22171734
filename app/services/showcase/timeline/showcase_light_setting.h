// The Showcase's own key light: a directional light with a soft disc.
#pragma once

#include "framework/values/json.h"

#include <cstdint>
#include <optional>

namespace vd {

struct ShowcaseLightSetting {
    double yawDeg = 30.0;
    double elevationDeg = 50.0;    // 5..90 on reading
    double intensity = 50000.0;    // lux, 0..200000 on reading
    double softness = 8.0;         // angular radius in degrees, 0.25..20 on reading
    uint32_t color = 0xFFFFFFFFu;  // opaque

    bool operator==(const ShowcaseLightSetting& other) const = default;
    size_t hash() const;

    Json toJson() const;
    // None when `value` is not an object.
    static std::optional<ShowcaseLightSetting> fromJson(const Json& value);
};

}  // namespace vd
