// The pattern pressed into a bevel's relief as extra texture.
#pragma once

#include "framework/values/json.h"
#include "layers/effects/effect_offset.h"

#include <cstddef>
#include <optional>
#include <string>

namespace vd {

struct BevelTexture {
    bool enabled = true;
    // Key of the pattern image in the material texture cache; never empty.
    std::string pattern{};
    bool seamless = true;
    double scale = 100.0;  // percent of the pattern's size; clamped to [1, 1000] when read
    double depth = 100.0;  // signed percent; clamped to [-1000, 1000] when read
    bool invert = false;
    bool linkWithLayer = true;
    EffectOffset offset{};

    BevelTexture copyWith(std::optional<bool> enabled = std::nullopt, std::optional<std::string> pattern = std::nullopt,
                          std::optional<bool> seamless = std::nullopt, std::optional<double> scale = std::nullopt,
                          std::optional<double> depth = std::nullopt, std::optional<bool> invert = std::nullopt,
                          std::optional<bool> linkWithLayer = std::nullopt,
                          std::optional<EffectOffset> offset = std::nullopt) const;
    // Scale and offset multiplied; nothing clamped again.
    BevelTexture scaledBy(double factor) const;

    bool operator==(const BevelTexture& other) const = default;
    size_t hash() const;

    Json toJson() const;
    // None for anything but a map with a non-empty "pattern" text.
    static std::optional<BevelTexture> fromJson(const Json& json);
};

}  // namespace vd
