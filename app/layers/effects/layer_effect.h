// One layer effect of any of the ten kinds, held by value. Layers keep an ordered list of
// them; the kind's own record is reached through get<Kind>() or visit().
#pragma once

#include "layers/effects/effects/bevel_emboss_effect.h"
#include "layers/effects/effects/color_overlay_effect.h"
#include "layers/effects/effects/drop_shadow_effect.h"
#include "layers/effects/effects/extrude_effect.h"
#include "layers/effects/effects/inner_glow_effect.h"
#include "layers/effects/effects/inner_shadow_effect.h"
#include "layers/effects/effects/outer_glow_effect.h"
#include "layers/effects/effects/reflection_effect.h"
#include "layers/effects/effects/satin_effect.h"
#include "layers/effects/effects/stroke_effect.h"

#include <variant>

namespace vd {

class LayerEffect {
  public:
    using Kind = std::variant<DropShadowEffect, OuterGlowEffect, InnerShadowEffect, InnerGlowEffect, StrokeEffect,
                              ColorOverlayEffect, BevelEmbossEffect, ReflectionEffect, ExtrudeEffect, SatinEffect>;

    template <typename E>
    LayerEffect(E effect) : _kind(std::move(effect)) {}

    std::string_view type() const;
    EffectCategory category() const;
    const std::string& id() const;
    bool isEnabled() const;
    double opacity() const;
    BlendMode blendMode() const;

    template <typename E>
    const E* get() const {
        return std::get_if<E>(&_kind);
    }
    template <typename F>
    decltype(auto) visit(F&& visitor) const {
        return std::visit(std::forward<F>(visitor), _kind);
    }

    // The common members every kind can change; the id is always kept.
    LayerEffect copyWith(std::optional<bool> isEnabled = std::nullopt, std::optional<double> opacity = std::nullopt,
                         std::optional<BlendMode> blendMode = std::nullopt) const;
    // Pixel-valued members multiplied for painting at a raster scale other than 1.
    LayerEffect scaledBy(double scale) const;

    bool operator==(const LayerEffect& other) const = default;
    bool equals(const LayerEffect& other) const { return *this == other; }
    size_t hash() const;
    Json toJson() const;

  private:
    Kind _kind;
};

}  // namespace vd
