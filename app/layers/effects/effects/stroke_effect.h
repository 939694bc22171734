// A band painted along the edge of the layer's body: solid, dashed or dotted.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "framework/values/json.h"
#include "layers/effects/effect_enums.h"
#include "core/fill/fill_style.h"

#include <optional>
#include <string>
#include <string_view>

namespace vd {

struct StrokeEffect {
    static constexpr std::string_view type = "stroke";
    static constexpr EffectCategory category = EffectCategory::border;

    std::string id{};
    bool isEnabled = true;
    double opacity = 1.0;
    BlendMode blendMode = BlendMode::srcOver;
    FillStyle fillStyle = SolidFill{0xFF000000u};
    double width = 2.0;
    StrokePosition position = StrokePosition::center;
    StrokeDashStyle dashStyle = StrokeDashStyle::solid;
    double dashLength = 0.0;  // 0: automatic
    double dashGap = 0.0;     // 0: automatic
    double offset = 0.0;      // positive moves the band outwards; clamped to [-200, 200] when read

    StrokeEffect copyWith(std::optional<bool> isEnabled = std::nullopt, std::optional<double> opacity = std::nullopt,
                          std::optional<BlendMode> blendMode = std::nullopt,
                          std::optional<FillStyle> fillStyle = std::nullopt, std::optional<double> width = std::nullopt,
                          std::optional<StrokePosition> position = std::nullopt,
                          std::optional<StrokeDashStyle> dashStyle = std::nullopt,
                          std::optional<double> dashLength = std::nullopt, std::optional<double> dashGap = std::nullopt,
                          std::optional<double> offset = std::nullopt) const;
    StrokeEffect scaledBy(double scale) const;
    // Anything but a solid band at offset 0 follows the edge traced from the body's alpha.
    bool usesTracedEdge() const { return dashStyle != StrokeDashStyle::solid || offset != 0.0; }

    bool operator==(const StrokeEffect& other) const = default;
    size_t hash() const;
    Json toJson() const;
    static StrokeEffect fromJson(const Json& json);
    // A dash length or gap as read: not a number or not above 0 gives 0 (automatic), else at least 0.5.
    static double dashLengthFrom(const Json* value);
};

}  // namespace vd
