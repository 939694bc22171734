// A shadow cast inside the layer's body from its edge.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "layers/effects/effect_enums.h"
#include "layers/effects/effect_offset.h"
#include "layers/effects/shadow_effect_base.h"
#include "core/fill/fill_style.h"

#include <string>
#include <string_view>

namespace vd {

// Gives its base its own type as the template argument, and names choke as its size through both a
// JSON key and a member pointer.
struct InnerShadowEffect : ShadowEffectBase<InnerShadowEffect> {
    static constexpr std::string_view type = "inner_shadow";
    static constexpr EffectCategory category = EffectCategory::inner;
    static constexpr std::string_view noun = "An inner shadow";
    static constexpr std::string_view sizeKey = "choke";

    std::string id{};
    bool isEnabled = true;
    double opacity = 1.0;
    BlendMode blendMode = BlendMode::srcOver;
    FillStyle fillStyle = SolidFill{kShadowDefaultColor};
    // The same 2.0 appears as the fallback for offsetDy in fromJson; the two must stay equal.
    EffectOffset offset{0.0, 2.0};
    bool useGlobalLight = false;
    double blur = 6.0;
    double choke = 0.0;

    // Being static, it adds nothing to each shadow. It has to point to the field that sizeKey
    // names.
    static constexpr double InnerShadowEffect::*sizeMember = &InnerShadowEffect::choke;

    bool operator==(const InnerShadowEffect& other) const = default;
};

}  // namespace vd
