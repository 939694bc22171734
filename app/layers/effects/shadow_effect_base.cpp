/*
 * Implements once, for both the drop and the inner shadow, the copying, scaling, hashing and JSON
 * conversion. The base holds no data: each method reaches the members through self(), which casts
 * to the derived kind, and reaches the size through the member pointer that the kind supplies. The
 * template bodies live here rather than in the header, so the two instantiations at the end are
 * what other sources link against.
 */
#include "layers/effects/shadow_effect_base.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "layers/effects/effect_common.h"
#include "layers/effects/effect_json_fields.h"
#include "layers/effects/effects/drop_shadow_effect.h"
#include "layers/effects/effects/inner_shadow_effect.h"

#include <nlohmann/json.hpp>

namespace vd {

template <typename Shadow>
Shadow ShadowEffectBase<Shadow>::copyWith(std::optional<bool> isEnabled, std::optional<double> opacity,
                                          std::optional<BlendMode> blendMode, std::optional<FillStyle> fillStyle,
                                          std::optional<EffectOffset> offset, std::optional<bool> useGlobalLight,
                                          std::optional<double> blur, std::optional<double> size) const {
    const Shadow& s = self();
    // The leading empty braces initialise the base class, which comes first in aggregate
    // initialisation; without them each value would be matched one place too early. The rest
    // follows the kind's declaration order, so both kinds must declare these members alike, with
    // the size last.
    return Shadow{{},
                  s.id,
                  isEnabled.value_or(s.isEnabled),
                  opacity.value_or(s.opacity),
                  blendMode.value_or(s.blendMode),
                  fillStyle ? *fillStyle : s.fillStyle,
                  offset.value_or(s.offset),
                  useGlobalLight.value_or(s.useGlobalLight),
                  blur.value_or(s.blur),
                  size.value_or(s.*Shadow::sizeMember)};
}

template <typename Shadow>
Shadow ShadowEffectBase<Shadow>::scaledBy(double scale) const {
    const Shadow& s = self();
    // The member pointer binds tighter than the multiplication, so the size is picked first and
    // then scaled. Fill, opacity and the global light flag are kept.
    return copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, s.offset * scale, std::nullopt,
                    s.blur * scale, s.*Shadow::sizeMember * scale);
}

template <typename Shadow>
size_t ShadowEffectBase<Shadow>::hash() const {
    const Shadow& s = self();
    size_t seed = effect_common::hashHeader(Shadow::type, s.id, s.isEnabled, s.opacity, s.blendMode);
    seed = hashCombine(seed, s.fillStyle.hash());
    seed = hashCombine(seed, s.offset.hash());
    seed = hashCombine(seed, s.useGlobalLight ? 1 : 0);
    seed = hashCombine(seed, hashDouble(s.blur));
    return hashCombine(seed, hashDouble(s.*Shadow::sizeMember));
}

template <typename Shadow>
Json ShadowEffectBase<Shadow>::toJson() const {
    const Shadow& s = self();
    Json json = effect_common::header(Shadow::type, s.id, s.isEnabled, s.opacity, s.blendMode);
    json["fillStyle"] = effect_common::fillJson(s.fillStyle);
    json["offsetDx"] = jsonDouble(s.offset.dx);
    json["offsetDy"] = jsonDouble(s.offset.dy);
    // Written only when true. For a missing key fromJson takes the kind's own default, so that
    // default decides what an omitted flag means.
    if (s.useGlobalLight) json["useGlobalLight"] = true;
    json["blur"] = jsonDouble(s.blur);
    // The key differs by kind, and fromJson looks up the same Shadow::sizeKey, which keeps writing
    // and reading in step.
    json[Shadow::sizeKey] = jsonDouble(s.*Shadow::sizeMember);
    return json;
}

template <typename Shadow>
Shadow ShadowEffectBase<Shadow>::fromJson(const Json& json) {
    using namespace effect_json;
    requireMap(json, Shadow::noun);
    // A default-built shadow supplies the fallbacks, so each kind's initialisers are the one place
    // where its defaults are set. The fill is the exception: its default colour is the constant
    // shared by both kinds.
    const Shadow fallback{};
    FillStyle fill = effect_common::readFill(json, kShadowDefaultColor, true);
    return Shadow{{},
                  effect_common::readId(json),
                  effect_common::readEnabled(json),
                  effect_common::readOpacity(json, fallback.opacity),
                  strictBlendMode(json, fallback.blendMode),
                  std::move(fill),
                  {numberOr(json, "offsetDx", fallback.offset.dx), numberOr(json, "offsetDy", fallback.offset.dy)},
                  boolOr(json, "useGlobalLight", fallback.useGlobalLight),
                  numberOr(json, "blur", fallback.blur),
                  numberOr(json, Shadow::sizeKey, fallback.*Shadow::sizeMember)};
}

// A further shadow kind needs its own line here, and its full definition included above; otherwise
// its calls to these methods fail to link.
template struct ShadowEffectBase<DropShadowEffect>;
template struct ShadowEffectBase<InnerShadowEffect>;

}  // namespace vd
