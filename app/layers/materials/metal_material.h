// A shaded metal: the base colour darkened and lightened along the light direction.
#pragma once

#include "framework/values/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

struct MetalMaterial {
    static constexpr std::string_view type = "metal";

    std::string presetId{};
    double opacity = 1.0;
    uint32_t baseColor = 0xFF808080u;
    double roughness = 0.2;   // used clamped to [0, 1]
    double anisotropy = 0.0;  // used clamped to [0, 1]; none at 0.05 or less
    double lightAngleDeg = 315.0;

    MetalMaterial copyWith(std::optional<std::string> presetId = std::nullopt,
                           std::optional<double> opacity = std::nullopt,
                           std::optional<uint32_t> baseColor = std::nullopt,
                           std::optional<double> roughness = std::nullopt,
                           std::optional<double> anisotropy = std::nullopt,
                           std::optional<double> lightAngleDeg = std::nullopt) const;

    bool operator==(const MetalMaterial& other) const = default;
    Json toJson() const;
    std::string cacheKey() const;
    // "baseColor" is required.
    static MetalMaterial fromJson(const Json& json);
};

}  // namespace vd
