/*
 * Copies, hashes and converts an overlay record made of the header fields shared by the effects
 * and one fill. toJson and fromJson are counterparts and must agree on the member names.
 */
#include "layers/effects/effects/color_overlay_effect.h"

#include "framework/values/hash_combine.h"
#include "layers/effects/effect_common.h"
#include "layers/effects/effect_json_fields.h"

#include <nlohmann/json.hpp>

namespace vd {

ColorOverlayEffect ColorOverlayEffect::copyWith(std::optional<bool> isEnabled, std::optional<double> opacity,
                                                std::optional<BlendMode> blendMode,
                                                std::optional<FillStyle> fillStyle) const {
    // Filled by position, so the order follows the struct; the id carries over and empty arguments
    // keep the current value.
    return ColorOverlayEffect{id, isEnabled.value_or(this->isEnabled), opacity.value_or(this->opacity),
                              blendMode.value_or(this->blendMode), fillStyle ? *fillStyle : this->fillStyle};
}

size_t ColorOverlayEffect::hash() const {
    // The header hash covers everything but the fill, which is mixed in last.
    return hashCombine(effect_common::hashHeader(type, id, isEnabled, opacity, blendMode), fillStyle.hash());
}

Json ColorOverlayEffect::toJson() const {
    Json json = effect_common::header(type, id, isEnabled, opacity, blendMode);
    json["fillStyle"] = effect_common::fillJson(fillStyle);
    return json;
}

ColorOverlayEffect ColorOverlayEffect::fromJson(const Json& json) {
    effect_json::requireMap(json, "A colour overlay");
    FillStyle fill = effect_common::readFill(json, 0xFF6C5CE7u, true);
    // The blend mode is read strictly: an index of 29 throws here, while a bevel and emboss would
    // fall back to srcOver.
    return ColorOverlayEffect{effect_common::readId(json), effect_common::readEnabled(json),
                              effect_common::readOpacity(json, 1.0),
                              effect_json::strictBlendMode(json, BlendMode::srcOver), std::move(fill)};
}

}  // namespace vd
