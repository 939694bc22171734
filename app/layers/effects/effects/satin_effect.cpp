/*
 * Copies, scales, hashes and converts the settings of a satin to and from JSON. fromJson fills
 * gaps with defaults and clamps what it reads; scaledBy goes through copyWith, which builds a new
 * record and leaves the old one alone. Both copyWith and fromJson fill the record by position, so
 * their argument lists have to follow the order in which the header declares the members.
 */
#include "layers/effects/effects/satin_effect.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "layers/effects/effect_common.h"
#include "layers/effects/effect_json_fields.h"
#include "layers/effects/effect_offset.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {

// An empty argument keeps the current value, so an empty contour cannot ask for removal;
// clearContour does that, and wins even when a contour is passed too. The id has no parameter and
// is carried over. Values are stored as given, without the clamping that fromJson does.
SatinEffect SatinEffect::copyWith(std::optional<bool> isEnabled, std::optional<double> opacity,
                                  std::optional<BlendMode> blendMode, std::optional<FillStyle> fillStyle,
                                  std::optional<double> angleDeg, std::optional<double> distance,
                                  std::optional<double> size, std::optional<EffectContour> contour,
                                  std::optional<bool> contourAntiAliased, std::optional<bool> invert,
                                  bool clearContour) const {
    return SatinEffect{id,
                       isEnabled.value_or(this->isEnabled),
                       opacity.value_or(this->opacity),
                       blendMode.value_or(this->blendMode),
                       fillStyle ? *fillStyle : this->fillStyle,
                       angleDeg.value_or(this->angleDeg),
                       distance.value_or(this->distance),
                       size.value_or(this->size),
                       clearContour ? std::nullopt : (contour ? contour : this->contour),
                       contourAntiAliased.value_or(this->contourAntiAliased),
                       invert.value_or(this->invert)};
}

// Scales the two lengths and keeps the angle and the contour. The result may pass the limit used
// on reading: a distance of 200 at scale 2 becomes 400.
SatinEffect SatinEffect::scaledBy(double scale) const {
    return copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, distance * scale,
                    size * scale);
}

bool SatinEffect::hasContour() const {
    return effect_common::hasContour(contour, range);
}

// Feeds in the same members that the defaulted operator== compares; a member added to the record
// belongs here as well.
size_t SatinEffect::hash() const {
    size_t seed = effect_common::hashHeader(type, id, isEnabled, opacity, blendMode);
    seed = hashCombine(seed, fillStyle.hash());
    seed = hashCombine(seed, hashDouble(angleDeg));
    seed = hashCombine(seed, hashDouble(distance));
    seed = hashCombine(seed, hashDouble(size));
    seed = hashCombine(seed, effect_common::hashContour(contour));
    seed = hashCombine(seed, contourAntiAliased ? 1 : 0);
    return hashCombine(seed, invert ? 1 : 0);
}

Json SatinEffect::toJson() const {
    Json json = effect_common::header(type, id, isEnabled, opacity, blendMode);
    json["fillStyle"] = effect_common::fillJson(fillStyle);
    json["angleDeg"] = jsonDouble(angleDeg);
    json["distance"] = jsonDouble(distance);
    json["size"] = jsonDouble(size);
    effect_common::writeContourKeys(json, contour, contourAntiAliased, std::nullopt);
    json["invert"] = invert;
    return json;
}

SatinEffect SatinEffect::fromJson(const Json& json) {
    using namespace effect_json;
    effect_json::requireMap(json, "A satin");
    FillStyle fill = effect_common::readFill(json, 0xFF000000u, false);
    // The fallbacks repeat the header's initialisers and have to change with them. A distance of
    // 300 reads as 250 and one of -5 as 0, while the angle gets no range here.
    return SatinEffect{effect_common::readId(json),
                       effect_common::readEnabled(json),
                       std::clamp(effect_common::readOpacity(json, 0.5), 0.0, 1.0),
                       clampedBlendMode(json, BlendMode::multiply),
                       std::move(fill),
                       numberOr(json, "angleDeg", 19.0),
                       std::clamp(numberOr(json, "distance", 11.0), 0.0, 250.0),
                       std::clamp(numberOr(json, "size", 14.0), 0.0, 250.0),
                       effect_common::glowContourFromJson(json),
                       isTrue(json, "contourAntiAliased"),
                       boolOr(json, "invert", true)};
}

}  // namespace vd
