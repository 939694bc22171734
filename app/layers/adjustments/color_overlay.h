// A linear two-colour gradient blended over the picture.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vd {

// The values 0 to 3 are stored in JSON, so reordering them changes the meaning of saved overlays,
// and a fifth blend needs a higher clamp in fromJson.
enum class OverlayBlend : uint8_t { overlay, screen, softLight, multiply };

struct ColorOverlay {
    uint32_t start = 0xFFFFFFFFu;
    uint32_t end = 0xFF000000u;
    double angle = 90.0;
    double opacity = 0.5;  // inactive at 1e-6 or less
    OverlayBlend blend = OverlayBlend::overlay;

    // A NaN opacity compares false and counts as inactive.
    bool isActive() const { return opacity > 1e-6; }
    // An argument left out keeps the current value, so a lone opacity of 0.2 changes nothing else;
    // this-> is needed because the parameters hide the members.
    ColorOverlay copyWith(std::optional<uint32_t> start = std::nullopt, std::optional<uint32_t> end = std::nullopt,
                          std::optional<double> angle = std::nullopt, std::optional<double> opacity = std::nullopt,
                          std::optional<OverlayBlend> blend = std::nullopt) const {
        return ColorOverlay{start.value_or(this->start), end.value_or(this->end), angle.value_or(this->angle),
                            opacity.value_or(this->opacity), blend.value_or(this->blend)};
    }
    bool operator==(const ColorOverlay& other) const = default;
    size_t hash() const;
    std::optional<Json> toJson() const;
    // "blend" is clamped to the four blends.
    static std::optional<ColorOverlay> fromJson(const Json& json);
};

}  // namespace vd
