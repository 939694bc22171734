// A shadow cast outside and below the layer's body.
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

struct DropShadowEffect {
    static constexpr std::string_view type = "drop_shadow";
    static constexpr EffectCategory category = EffectCategory::outer;

    std::string id{};
    bool isEnabled = true;
    double opacity = 1.0;
    BlendMode blendMode = BlendMode::srcOver;
    FillStyle fillStyle = SolidFill{0xCC000000u};
    EffectOffset offset{0.0, 4.0};
    bool useGlobalLight = false;
    double blur = 8.0;
    double spread = 0.0;

    DropShadowEffect copyWith(
        std::optional<bool> isEnabled = std::nullopt, std::optional<double> opacity = std::nullopt,
        std::optional<BlendMode> blendMode = std::nullopt, std::optional<FillStyle> fillStyle = std::nullopt,
        std::optional<EffectOffset> offset = std::nullopt, std::optional<bool> useGlobalLight = std::nullopt,
        std::optional<double> blur = std::nullopt, std::optional<double> spread = std::nullopt) const;
    DropShadowEffect scaledBy(double scale) const;

    bool operator==(const DropShadowEffect& other) const = default;
    size_t hash() const;
    Json toJson() const;
    static DropShadowEffect fromJson(const Json& json);
};

}  // namespace vd
