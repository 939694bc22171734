// A flat colour laid over the layer's body.
#pragma once

#include "framework/values/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

struct SolidMaterial {
    static constexpr std::string_view type = "solid";

    std::string presetId{};
    double opacity = 1.0;
    uint32_t color = 0xFF000000u;
    double roughness = 0.0;  // stored and written; the solid painter does not use it

    SolidMaterial copyWith(std::optional<std::string> presetId = std::nullopt,
                           std::optional<double> opacity = std::nullopt, std::optional<uint32_t> color = std::nullopt,
                           std::optional<double> roughness = std::nullopt) const;

    bool operator==(const SolidMaterial& other) const = default;
    Json toJson() const;
    std::string cacheKey() const;
    // "color" is required.
    static SolidMaterial fromJson(const Json& json);
};

}  // namespace vd
