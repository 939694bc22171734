/*
 * Copies, scales, hashes and converts the settings of a stroke to and from JSON. Reading is where
 * values are brought into range: dash lengths pass through dashLengthFrom and the offset is
 * clamped, while copyWith and scaledBy store whatever they compute. toJson leaves out members that
 * hold their default, and fromJson puts the same defaults back, so the two have to be changed
 * together.
 */
#include "layers/effects/effects/stroke_effect.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "layers/effects/effect_common.h"
#include "layers/effects/effect_json_fields.h"
#include "layers/effects/effect_offset.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {
namespace {

// A string naming no value reads the fallback; any other JSON type is an error.
template <typename E>
E strictEnum(const Json& json, std::string_view key, E fallback) {
    // optionalString does the type check, so only the lookup of the name is left to do here.
    const std::optional<std::string> name = effect_json::optionalString(json, key);
    if (!name) return fallback;
    return enumFromName<E>(*name).value_or(fallback);
}

}  // namespace

// Builds the record by position, in the order the header declares the members, with the id carried
// over. An empty argument keeps the current value; a dash length is set back to automatic by
// passing 0, not by leaving it out.
StrokeEffect StrokeEffect::copyWith(std::optional<bool> isEnabled, std::optional<double> opacity,
                                    std::optional<BlendMode> blendMode, std::optional<FillStyle> fillStyle,
                                    std::optional<double> width, std::optional<StrokePosition> position,
                                    std::optional<StrokeDashStyle> dashStyle, std::optional<double> dashLength,
                                    std::optional<double> dashGap, std::optional<double> offset) const {
    return StrokeEffect{id,
                        isEnabled.value_or(this->isEnabled),
                        opacity.value_or(this->opacity),
                        blendMode.value_or(this->blendMode),
                        fillStyle ? *fillStyle : this->fillStyle,
                        width.value_or(this->width),
                        position.value_or(this->position),
                        dashStyle.value_or(this->dashStyle),
                        dashLength.value_or(this->dashLength),
                        dashGap.value_or(this->dashGap),
                        offset.value_or(this->offset)};
}

// Scales all four lengths. A dash length or gap of 0 stays 0 and so remains automatic, and an
// offset of 0 stays 0, which keeps a solid band off the traced edge. The lower limit of 0.5 is not
// applied again: a dash of 1 at scale 0.25 becomes 0.25.
StrokeEffect StrokeEffect::scaledBy(double scale) const {
    return copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, width * scale, std::nullopt, std::nullopt,
                    dashLength * scale, dashGap * scale, offset * scale);
}

size_t StrokeEffect::hash() const {
    size_t seed = effect_common::hashHeader(type, id, isEnabled, opacity, blendMode);
    seed = hashCombine(seed, fillStyle.hash());
    seed = hashCombine(seed, hashDouble(width));
    seed = hashCombine(seed, static_cast<size_t>(position));
    seed = hashCombine(seed, static_cast<size_t>(dashStyle));
    seed = hashCombine(seed, hashDouble(dashLength));
    seed = hashCombine(seed, hashDouble(dashGap));
    return hashCombine(seed, hashDouble(offset));
}

Json StrokeEffect::toJson() const {
    Json json = effect_common::header(type, id, isEnabled, opacity, blendMode);
    json["fillStyle"] = effect_common::fillJson(fillStyle);
    json["width"] = jsonDouble(width);
    json["position"] = enumName(position);
    // From here on a key is written only when its value differs from what fromJson assumes for a
    // missing key: solid, automatic dashes and no offset.
    if (dashStyle != StrokeDashStyle::solid) json["dashStyle"] = enumName(dashStyle);
    if (dashLength > 0) json["dashLength"] = jsonDouble(dashLength);
    if (dashGap > 0) json["dashGap"] = jsonDouble(dashGap);
    if (offset != 0) json["offset"] = jsonDouble(offset);
    return json;
}

double StrokeEffect::dashLengthFrom(const Json* value) {
    if (!value) return 0.0;
    const std::optional<double> number = finiteNumber(*value);
    // This test has to come before the lower limit below. With the limit first, a 0 would turn
    // into 0.5 and the automatic setting would be lost. As it stands, -4 gives 0, 0.2 gives 0.5
    // and 3 stays 3.
    if (!number || *number <= 0) return 0.0;
    return std::max(*number, 0.5);
}

StrokeEffect StrokeEffect::fromJson(const Json& json) {
    using namespace effect_json;
    effect_json::requireMap(json, "A stroke");
    FillStyle fill = effect_common::readFill(json, 0xFF000000u, true);
    // Dash values that are not numbers fall back to automatic, whereas a position or dash style of
    // the wrong JSON type is an error. An offset of 350 reads as 200; the width gets no range
    // here.
    return StrokeEffect{effect_common::readId(json),
                        effect_common::readEnabled(json),
                        effect_common::readOpacity(json, 1.0),
                        strictBlendMode(json, BlendMode::srcOver),
                        std::move(fill),
                        numberOr(json, "width", 2.0),
                        strictEnum(json, "position", StrokePosition::center),
                        strictEnum(json, "dashStyle", StrokeDashStyle::solid),
                        dashLengthFrom(member(json, "dashLength")),
                        dashLengthFrom(member(json, "dashGap")),
                        std::clamp(numberOr(json, "offset", 0.0), -200.0, 200.0)};
}

}  // namespace vd
