// What the drop and the inner shadow share: the copy, the scaling, the hash and the JSON form of
// the members both carry after the common header (fill, offset, global light, blur and a size:
// spread outside the body, choke inside). Each kind declares those members itself, so that its
// initialisers can name them, and names its size member (`sizeMember`), that member's key and
// the noun its JSON errors use.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "framework/values/json.h"
#include "layers/effects/effect_offset.h"
#include "core/fill/fill_style.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vd {

inline constexpr uint32_t kShadowDefaultColor = 0xCC000000u;

template <typename Shadow>
struct ShadowEffectBase {
    Shadow copyWith(std::optional<bool> isEnabled = std::nullopt, std::optional<double> opacity = std::nullopt,
                    std::optional<BlendMode> blendMode = std::nullopt,
                    std::optional<FillStyle> fillStyle = std::nullopt,
                    std::optional<EffectOffset> offset = std::nullopt,
                    std::optional<bool> useGlobalLight = std::nullopt, std::optional<double> blur = std::nullopt,
                    std::optional<double> size = std::nullopt) const;
    Shadow scaledBy(double scale) const;

    bool operator==(const ShadowEffectBase& other) const = default;
    size_t hash() const;
    Json toJson() const;
    // Missing members read the kind's defaults.
    static Shadow fromJson(const Json& json);

  private:
    const Shadow& self() const { return static_cast<const Shadow&>(*this); }
};

}  // namespace vd
