/*
 * Copies, scales, hashes and converts an inner glow. The contour is its one optional field and
 * needs care throughout: copying has a separate flag to remove it, and hashing, writing and
 * reading leave its handling to effect_common. The contour's anti-aliasing flag and range are
 * written along with it in one call.
 */
#include "layers/effects/effects/inner_glow_effect.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "layers/effects/effect_common.h"
#include "layers/effects/effect_json_fields.h"
#include "layers/effects/effect_offset.h"

#include <nlohmann/json.hpp>

namespace vd {
namespace {

// Tolerant: anything but the exact text "center" starts the glow at the edge.
GlowSource readSource(const Json& json) {
    // The order of the tests matters: the pointer may be null, and get<std::string> throws on a
    // value that is not a string. A missing key, the number 1 and the text "Center" all give the
    // edge.
    const Json* value = effect_json::member(json, "source");
    return value && value->is_string() && value->get<std::string>() == "center" ? GlowSource::center : GlowSource::edge;
}

}  // namespace

InnerGlowEffect InnerGlowEffect::copyWith(std::optional<bool> isEnabled, std::optional<double> opacity,
                                          std::optional<BlendMode> blendMode, std::optional<FillStyle> fillStyle,
                                          std::optional<double> blur, std::optional<double> choke,
                                          std::optional<EffectContour> contour, std::optional<bool> contourAntiAliased,
                                          std::optional<double> range, std::optional<GlowSource> source,
                                          bool clearContour) const {
    // A nullopt contour already means "keep the current one", so it cannot also mean "remove it".
    // That is what clearContour is for, and it wins even when a new contour is passed in the same
    // call.
    return InnerGlowEffect{id,
                           isEnabled.value_or(this->isEnabled),
                           opacity.value_or(this->opacity),
                           blendMode.value_or(this->blendMode),
                           fillStyle ? *fillStyle : this->fillStyle,
                           blur.value_or(this->blur),
                           choke.value_or(this->choke),
                           clearContour ? std::nullopt : (contour ? contour : this->contour),
                           contourAntiAliased.value_or(this->contourAntiAliased),
                           range.value_or(this->range),
                           source.value_or(this->source)};
}

InnerGlowEffect InnerGlowEffect::scaledBy(double scale) const {
    // Only blur and choke are lengths here. At scale 0.5 a blur of 12 becomes 6, while a range of
    // 0.5 stays 0.5 because it does not depend on size.
    return copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, blur * scale, choke * scale);
}

bool InnerGlowEffect::hasContour() const {
    return effect_common::hasContour(contour, range);
}

size_t InnerGlowEffect::hash() const {
    // The header call covers the id, enabled flag, opacity and blend mode; the remaining fields
    // follow one by one. Leaving a new field out would only cause more collisions, but mixing in
    // something that operator== ignores would let equal glows hash differently.
    size_t seed = effect_common::hashHeader(type, id, isEnabled, opacity, blendMode);
    seed = hashCombine(seed, fillStyle.hash());
    seed = hashCombine(seed, hashDouble(blur));
    seed = hashCombine(seed, hashDouble(choke));
    seed = hashCombine(seed, effect_common::hashContour(contour));
    seed = hashCombine(seed, contourAntiAliased ? 1 : 0);
    seed = hashCombine(seed, hashDouble(range));
    return hashCombine(seed, static_cast<size_t>(source));
}

Json InnerGlowEffect::toJson() const {
    Json json = effect_common::header(type, id, isEnabled, opacity, blendMode);
    json["fillStyle"] = effect_common::fillJson(fillStyle);
    json["blur"] = jsonDouble(blur);
    json["choke"] = jsonDouble(choke);
    effect_common::writeContourKeys(json, contour, contourAntiAliased, range);
    // The edge is left unwritten, since readSource turns a missing key back into the edge.
    // Changing that fallback would change the meaning of JSON already written without the key.
    if (source == GlowSource::center) json["source"] = "center";
    return json;
}

InnerGlowEffect InnerGlowEffect::fromJson(const Json& json) {
    using namespace effect_json;
    effect_json::requireMap(json, "An inner glow");
    FillStyle fill = effect_common::readFill(json, 0xCCFFFFFFu, true);
    // The values follow the order of the fields. copyWith stores a range as given, so on this path
    // any limit on it has to come from glowRangeFromJson.
    return InnerGlowEffect{effect_common::readId(json),
                           effect_common::readEnabled(json),
                           effect_common::readOpacity(json, 1.0),
                           strictBlendMode(json, BlendMode::srcOver),
                           std::move(fill),
                           numberOr(json, "blur", 12.0),
                           numberOr(json, "choke", 0.0),
                           effect_common::glowContourFromJson(json),
                           isTrue(json, "contourAntiAliased"),
                           effect_common::glowRangeFromJson(json),
                           readSource(json)};
}

}  // namespace vd
