// Maps the picture's tones onto a gradient of at most five stops in use.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vd {

// A stop of a gradient map (not a gradient fill's stop): a tone position and an ARGB colour.
struct GradientMapStop {
    double p = 0.0;
    uint32_t c = 0xFF000000u;

    bool operator==(const GradientMapStop& other) const = default;
};

struct GradientMap {
    static constexpr size_t kMaxStopsInUse = 5;

    // Stored in their own order, all of them; the map uses the lowest five by position.
    std::vector<GradientMapStop> stops{};
    double amount = 1.0;

    // Neutral: amount at most 1e-6, or fewer than two stops.
    bool isIdentity() const;
    std::vector<GradientMapStop> sortedStops() const;
    size_t count() const { return std::min(stops.size(), kMaxStopsInUse); }

    GradientMap copyWith(std::optional<std::vector<GradientMapStop>> stops = std::nullopt,
                         std::optional<double> amount = std::nullopt) const {
        return GradientMap{stops.value_or(this->stops), amount.value_or(this->amount)};
    }
    bool operator==(const GradientMap& other) const = default;
    size_t hash() const;
    // None only for an empty stop list.
    std::optional<Json> toJson() const;
    // None for an absent map or an absent or empty "stops"; kept even when neutral.
    static std::optional<GradientMap> fromJson(const Json& json);
};

}  // namespace vd
