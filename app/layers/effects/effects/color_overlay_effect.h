// A colour or gradient laid over the layer's body, clipped to it.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "framework/values/json.h"
#include "layers/effects/effect_enums.h"
#include "core/fill/fill_style.h"

#include <optional>
#include <string>
#include <string_view>

namespace vd {

// A plain value record: two overlays are equal only if every field matches, the id included, so
// overlays that look the same under different ids still differ.
struct ColorOverlayEffect {
    static constexpr std::string_view type = "color_overlay";
    static constexpr EffectCategory category = EffectCategory::fill;

    std::string id{};
    bool isEnabled = true;
    double opacity = 1.0;
    BlendMode blendMode = BlendMode::srcOver;
    FillStyle fillStyle = SolidFill{0xFF6C5CE7u};

    // There is no parameter for the id, so this call offers no way to change it. The parameters
    // share their names with the fields.
    ColorOverlayEffect copyWith(std::optional<bool> isEnabled = std::nullopt,
                                std::optional<double> opacity = std::nullopt,
                                std::optional<BlendMode> blendMode = std::nullopt,
                                std::optional<FillStyle> fillStyle = std::nullopt) const;
    // Nothing of an overlay is measured in pixels.
    ColorOverlayEffect scaledBy(double) const { return *this; }

    // Doubles are compared with ==, so an overlay whose opacity is NaN is not even equal to
    // itself.
    bool operator==(const ColorOverlayEffect& other) const = default;
    size_t hash() const;
    Json toJson() const;
    static ColorOverlayEffect fromJson(const Json& json);
};

}  // namespace vd
