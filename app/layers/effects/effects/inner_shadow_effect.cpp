/*
 * Makes changed copies of an inner shadow, scales its lengths, hashes it and moves it to and from
 * JSON. Writing splits the offset into two flat keys and reading joins them again, so the two
 * methods must agree on the key names. The light flag is written only when set, which relies on
 * reading a missing key as false.
 */
#include "layers/effects/effects/inner_shadow_effect.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "layers/effects/effect_common.h"
#include "layers/effects/effect_json_fields.h"

#include <nlohmann/json.hpp>

namespace vd {

InnerShadowEffect InnerShadowEffect::copyWith(std::optional<bool> isEnabled, std::optional<double> opacity,
                                              std::optional<BlendMode> blendMode, std::optional<FillStyle> fillStyle,
                                              std::optional<EffectOffset> offset, std::optional<bool> useGlobalLight,
                                              std::optional<double> blur, std::optional<double> choke) const {
    // The offset is replaced as a whole: to change only dy, a caller has to pass the current dx
    // along with it. An argument left at nullopt keeps the present value, and the id is carried
    // over.
    return InnerShadowEffect{id,
                             isEnabled.value_or(this->isEnabled),
                             opacity.value_or(this->opacity),
                             blendMode.value_or(this->blendMode),
                             fillStyle ? *fillStyle : this->fillStyle,
                             offset.value_or(this->offset),
                             useGlobalLight.value_or(this->useGlobalLight),
                             blur.value_or(this->blur),
                             choke.value_or(this->choke)};
}

InnerShadowEffect InnerShadowEffect::scaledBy(double scale) const {
    // The arguments go by position, so useGlobalLight needs a nullopt to hold its place before the
    // blur. At scale 3 an offset of (0, 2) becomes (0, 6) and a blur of 6 becomes 18.
    return copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, offset * scale, std::nullopt, blur * scale,
                    choke * scale);
}

size_t InnerShadowEffect::hash() const {
    // Starts from the fields common to the effects, then adds the shadow's own. Equal shadows must
    // give equal hashes, so nothing outside the compared fields belongs here.
    size_t seed = effect_common::hashHeader(type, id, isEnabled, opacity, blendMode);
    seed = hashCombine(seed, fillStyle.hash());
    seed = hashCombine(seed, offset.hash());
    seed = hashCombine(seed, useGlobalLight ? 1 : 0);
    seed = hashCombine(seed, hashDouble(blur));
    return hashCombine(seed, hashDouble(choke));
}

Json InnerShadowEffect::toJson() const {
    Json json = effect_common::header(type, id, isEnabled, opacity, blendMode);
    json["fillStyle"] = effect_common::fillJson(fillStyle);
    json["offsetDx"] = jsonDouble(offset.dx);
    json["offsetDy"] = jsonDouble(offset.dy);
    // Left out when false, because fromJson falls back to false for this key.
    if (useGlobalLight) json["useGlobalLight"] = true;
    json["blur"] = jsonDouble(blur);
    json["choke"] = jsonDouble(choke);
    return json;
}

InnerShadowEffect InnerShadowEffect::fromJson(const Json& json) {
    using namespace effect_json;
    effect_json::requireMap(json, "An inner shadow");
    FillStyle fill = effect_common::readFill(json, 0xCC000000u, true);
    // Each part of the offset has its own fallback, so JSON with only offsetDx 5 gives (5, 2). The
    // fallbacks for offset, blur and choke match the defaults in the struct and should change
    // along with them.
    return InnerShadowEffect{effect_common::readId(json),
                             effect_common::readEnabled(json),
                             effect_common::readOpacity(json, 1.0),
                             strictBlendMode(json, BlendMode::srcOver),
                             std::move(fill),
                             {numberOr(json, "offsetDx", 0.0), numberOr(json, "offsetDy", 2.0)},
                             boolOr(json, "useGlobalLight", false),
                             numberOr(json, "blur", 6.0),
                             numberOr(json, "choke", 0.0)};
}

}  // namespace vd
