/*
 * Copies, scales, hashes and converts an outer glow, with spread as its second length beside the
 * blur. Each method returns a result and changes nothing in the glow it is called on. The contour
 * may be absent, so copying tells "keep" from "remove" by a flag, and the shared helpers in
 * effect_common take the optional as it is.
 */
#include "layers/effects/effects/outer_glow_effect.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "layers/effects/effect_common.h"
#include "layers/effects/effect_json_fields.h"
#include "layers/effects/effect_offset.h"

#include <nlohmann/json.hpp>

namespace vd {

OuterGlowEffect OuterGlowEffect::copyWith(std::optional<bool> isEnabled, std::optional<double> opacity,
                                          std::optional<BlendMode> blendMode, std::optional<FillStyle> fillStyle,
                                          std::optional<double> blur, std::optional<double> spread,
                                          std::optional<EffectContour> contour, std::optional<bool> contourAntiAliased,
                                          std::optional<double> range, bool clearContour) const {
    // For the contour, clearContour is looked at first, then a contour passed in, then the present
    // one. Passing nullopt alone therefore keeps the contour. The list goes by position and must
    // follow the order of the fields.
    return OuterGlowEffect{id,
                           isEnabled.value_or(this->isEnabled),
                           opacity.value_or(this->opacity),
                           blendMode.value_or(this->blendMode),
                           fillStyle ? *fillStyle : this->fillStyle,
                           blur.value_or(this->blur),
                           spread.value_or(this->spread),
                           clearContour ? std::nullopt : (contour ? contour : this->contour),
                           contourAntiAliased.value_or(this->contourAntiAliased),
                           range.value_or(this->range)};
}

OuterGlowEffect OuterGlowEffect::scaledBy(double scale) const {
    // The contour, its range and the opacity do not depend on size and are left alone: at scale 2
    // a blur of 16 becomes 32 and a range of 0.5 stays.
    return copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, blur * scale, spread * scale);
}

bool OuterGlowEffect::hasContour() const {
    return effect_common::hasContour(contour, range);
}

size_t OuterGlowEffect::hash() const {
    // The type goes into the header hash along with the common fields, so the kind of effect is an
    // input too and not only its values.
    size_t seed = effect_common::hashHeader(type, id, isEnabled, opacity, blendMode);
    seed = hashCombine(seed, fillStyle.hash());
    seed = hashCombine(seed, hashDouble(blur));
    seed = hashCombine(seed, hashDouble(spread));
    // The optional is passed whole, so that a glow without a contour can be hashed without reading
    // an empty optional.
    seed = hashCombine(seed, effect_common::hashContour(contour));
    seed = hashCombine(seed, contourAntiAliased ? 1 : 0);
    return hashCombine(seed, hashDouble(range));
}

Json OuterGlowEffect::toJson() const {
    Json json = effect_common::header(type, id, isEnabled, opacity, blendMode);
    json["fillStyle"] = effect_common::fillJson(fillStyle);
    json["blur"] = jsonDouble(blur);
    json["spread"] = jsonDouble(spread);
    // Contour, anti-aliasing and range are written by one helper. Their reading counterparts in
    // fromJson are three separate calls, so a change to these keys has to reach both sides.
    effect_common::writeContourKeys(json, contour, contourAntiAliased, range);
    return json;
}

OuterGlowEffect OuterGlowEffect::fromJson(const Json& json) {
    using namespace effect_json;
    effect_json::requireMap(json, "An outer glow");
    FillStyle fill = effect_common::readFill(json, 0xCCFFFFFFu, true);
    // The number fallbacks, 16 for blur and 0 for spread, repeat the defaults in the struct. The
    // map check above comes before any key is read.
    return OuterGlowEffect{effect_common::readId(json),
                           effect_common::readEnabled(json),
                           effect_common::readOpacity(json, 1.0),
                           strictBlendMode(json, BlendMode::srcOver),
                           std::move(fill),
                           numberOr(json, "blur", 16.0),
                           numberOr(json, "spread", 0.0),
                           effect_common::glowContourFromJson(json),
                           isTrue(json, "contourAntiAliased"),
                           effect_common::glowRangeFromJson(json)};
}

}  // namespace vd
