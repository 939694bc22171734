// A shadow cast outside and below the layer's body.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "layers/effects/effect_enums.h"
#include "layers/effects/effect_offset.h"
#include "layers/effects/shadow_effect_base.h"
#include "core/fill/fill_style.h"

#include <string>
#include <string_view>

namespace vd {

// Inherits from a base templated on the struct itself, and describes its spread in two static
// members: the JSON key and a pointer to the field.
struct DropShadowEffect : ShadowEffectBase<DropShadowEffect> {
    static constexpr std::string_view type = "drop_shadow";
    static constexpr EffectCategory category = EffectCategory::outer;
    static constexpr std::string_view noun = "A drop shadow";
    static constexpr std::string_view sizeKey = "spread";

    std::string id{};
    bool isEnabled = true;
    double opacity = 1.0;
    BlendMode blendMode = BlendMode::srcOver;
    FillStyle fillStyle = SolidFill{kShadowDefaultColor};
    EffectOffset offset{0.0, 4.0};
    bool useGlobalLight = false;
    double blur = 8.0;
    double spread = 0.0;

    // Holds which field, not a value: shadow.*sizeMember gives the spread of that shadow. Keep it
    // in step with sizeKey, which names the same field as text.
    static constexpr double DropShadowEffect::*sizeMember = &DropShadowEffect::spread;

    bool operator==(const DropShadowEffect& other) const = default;
};

}  // namespace vd
