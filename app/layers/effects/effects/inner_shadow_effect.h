// A shadow cast inside the layer's body from its edge.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "framework/values/json.h"
#include "layers/effects/effect_enums.h"
#include "layers/effects/effect_offset.h"
#include "core/fill/fill_style.h"

#include <optional>
#include <string>
#include <string_view>

namespace vd {

struct InnerShadowEffect {
    static constexpr std::string_view type = "inner_shadow";
    static constexpr EffectCategory category = EffectCategory::inner;

    std::string id{};
    bool isEnabled = true;
    double opacity = 1.0;
    BlendMode blendMode = BlendMode::srcOver;
    FillStyle fillStyle = SolidFill{0xCC000000u};
    EffectOffset offset{0.0, 2.0};
    bool useGlobalLight = false;
    double blur = 6.0;
    double choke = 0.0;

    InnerShadowEffect copyWith(
        std::optional<bool> isEnabled = std::nullopt, std::optional<double> opacity = std::nullopt,
        std::optional<BlendMode> blendMode = std::nullopt, std::optional<FillStyle> fillStyle = std::nullopt,
        std::optional<EffectOffset> offset = std::nullopt, std::optional<bool> useGlobalLight = std::nullopt,
        std::optional<double> blur = std::nullopt, std::optional<double> choke = std::nullopt) const;
    InnerShadowEffect scaledBy(double scale) const;

    bool operator==(const InnerShadowEffect& other) const = default;
    size_t hash() const;
    Json toJson() const;
    static InnerShadowEffect fromJson(const Json& json);
};

}  // namespace vd
