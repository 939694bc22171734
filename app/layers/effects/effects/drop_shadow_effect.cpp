/*
 * Makes changed copies of a drop shadow, scales its lengths and moves it to and from JSON, each
 * time returning a new value and leaving the source as it was. Hashing and writing go through
 * shadow_fields, which is handed the spread apart from the effect itself. Reading is spelled out
 * here, key by key, with a fallback for each number.
 */
#include "layers/effects/effects/drop_shadow_effect.h"

#include "layers/effects/effect_common.h"
#include "layers/effects/effect_json_fields.h"
#include "layers/effects/shadow_fields.h"

#include <nlohmann/json.hpp>

namespace vd {

DropShadowEffect DropShadowEffect::copyWith(std::optional<bool> isEnabled, std::optional<double> opacity,
                                            std::optional<BlendMode> blendMode, std::optional<FillStyle> fillStyle,
                                            std::optional<EffectOffset> offset, std::optional<bool> useGlobalLight,
                                            std::optional<double> blur, std::optional<double> spread) const {
    // The values are matched to the fields by position. Blur and spread are both doubles, so
    // swapping them would still compile and quietly trade their meaning.
    return DropShadowEffect{id,
                            isEnabled.value_or(this->isEnabled),
                            opacity.value_or(this->opacity),
                            blendMode.value_or(this->blendMode),
                            fillStyle ? *fillStyle : this->fillStyle,
                            offset.value_or(this->offset),
                            useGlobalLight.value_or(this->useGlobalLight),
                            blur.value_or(this->blur),
                            spread.value_or(this->spread)};
}

DropShadowEffect DropShadowEffect::scaledBy(double scale) const {
    // At scale 2 an offset of (0, 4) becomes (0, 8) and a blur of 8 becomes 16. The lone nullopt
    // between them skips useGlobalLight, which has no size.
    return copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, offset * scale, std::nullopt, blur * scale,
                    spread * scale);
}

size_t DropShadowEffect::hash() const {
    return shadow_fields::hash(*this, spread);
}

Json DropShadowEffect::toJson() const {
    return shadow_fields::toJson(*this, "spread", spread);
}

DropShadowEffect DropShadowEffect::fromJson(const Json& json) {
    using namespace effect_json;
    effect_json::requireMap(json, "A drop shadow");
    FillStyle fill = effect_common::readFill(json, 0xCC000000u, true);
    // The two offset keys fall back separately: JSON that holds only offsetDx 3 gives (3, 4), not
    // (3, 0).
    return DropShadowEffect{effect_common::readId(json),
                            effect_common::readEnabled(json),
                            effect_common::readOpacity(json, 1.0),
                            strictBlendMode(json, BlendMode::srcOver),
                            std::move(fill),
                            {numberOr(json, "offsetDx", 0.0), numberOr(json, "offsetDy", 4.0)},
                            boolOr(json, "useGlobalLight", false),
                            numberOr(json, "blur", 8.0),
                            numberOr(json, "spread", 0.0)};
}

}  // namespace vd
