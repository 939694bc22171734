// A mirror image of the body below a water line: plain, with waves, or with ripples.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "framework/values/json.h"
#include "layers/effects/effect_enums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

struct ReflectionEffect {
    static constexpr std::string_view type = "reflection";
    static constexpr EffectCategory category = EffectCategory::outer;

    std::string id{};
    bool isEnabled = true;
    double opacity = 0.5;
    BlendMode blendMode = BlendMode::srcOver;
    double gap = 0.0;
    double length = 0.6;  // part of the body's height; above 1 acts as 1
    ReflectionStyle style = ReflectionStyle::mirror;
    double waterline = 1.0;
    double ripple = 12.0;
    double wavelength = 40.0;
    double blur = 2.0;
    std::optional<uint32_t> tint{};  // ARGB mixed into the reflection
    double tintAmount = 0.25;
    int64_t seed = 0;
    double perspective = 0.0;     // clamped to [-1, 1] when read
    double stretch = 1.0;         // clamped to [0.25, 2] when read
    double skew = 0.0;            // degrees, clamped to [-60, 60] when read
    double waterlineAngle = 0.0;  // degrees, clamped to [-45, 45] when read

    ReflectionEffect copyWith(
        std::optional<bool> isEnabled = std::nullopt, std::optional<double> opacity = std::nullopt,
        std::optional<BlendMode> blendMode = std::nullopt, std::optional<double> gap = std::nullopt,
        std::optional<double> length = std::nullopt, std::optional<ReflectionStyle> style = std::nullopt,
        std::optional<double> waterline = std::nullopt, std::optional<double> ripple = std::nullopt,
        std::optional<double> wavelength = std::nullopt, std::optional<double> blur = std::nullopt,
        std::optional<uint32_t> tint = std::nullopt, std::optional<double> tintAmount = std::nullopt,
        std::optional<int64_t> seed = std::nullopt, std::optional<double> perspective = std::nullopt,
        std::optional<double> stretch = std::nullopt, std::optional<double> skew = std::nullopt,
        std::optional<double> waterlineAngle = std::nullopt, bool clearTint = false) const;
    ReflectionEffect scaledBy(double scale) const;

    bool operator==(const ReflectionEffect& other) const = default;
    size_t hash() const;
    Json toJson() const;
    static ReflectionEffect fromJson(const Json& json);
};

}  // namespace vd
