// Two blurred, offset copies of the body's silhouette combined into a silky inner sheen.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "framework/values/json.h"
#include "layers/effects/contour/effect_contour.h"
#include "layers/effects/effect_enums.h"
#include "core/fill/fill_style.h"

#include <optional>
#include <string>
#include <string_view>

namespace vd {

struct SatinEffect {
    static constexpr std::string_view type = "satin";
    static constexpr EffectCategory category = EffectCategory::inner;
    // The satin has no range of its own; its contour acts with the neutral one.
    static constexpr double range = 0.5;

    std::string id{};
    bool isEnabled = true;
    double opacity = 0.5;
    BlendMode blendMode = BlendMode::multiply;
    FillStyle fillStyle = SolidFill{0xFF000000u};
    double angleDeg = 19.0;
    double distance = 11.0;  // clamped to [0, 250] when read
    double size = 14.0;      // clamped to [0, 250] when read
    std::optional<EffectContour> contour{};
    bool contourAntiAliased = false;
    bool invert = true;

    SatinEffect copyWith(std::optional<bool> isEnabled = std::nullopt, std::optional<double> opacity = std::nullopt,
                         std::optional<BlendMode> blendMode = std::nullopt,
                         std::optional<FillStyle> fillStyle = std::nullopt,
                         std::optional<double> angleDeg = std::nullopt, std::optional<double> distance = std::nullopt,
                         std::optional<double> size = std::nullopt, std::optional<EffectContour> contour = std::nullopt,
                         std::optional<bool> contourAntiAliased = std::nullopt,
                         std::optional<bool> invert = std::nullopt, bool clearContour = false) const;
    SatinEffect scaledBy(double scale) const;
    bool hasContour() const;

    bool operator==(const SatinEffect& other) const = default;
    size_t hash() const;
    Json toJson() const;
    static SatinEffect fromJson(const Json& json);
};

}  // namespace vd
