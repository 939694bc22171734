/*
 * Keeps the depth and shade of an extrusion within bounds however the effect comes about. The
 * constructor does the clamping, and the other routes lead to it: fromJson and copyWith call it
 * directly, and scaledBy goes through copyWith. Hashing and writing then work on values that are
 * already bounded.
 */
#include "layers/effects/effects/extrude_effect.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "layers/effects/effect_common.h"
#include "layers/effects/effect_json_fields.h"
#include "layers/effects/effect_offset.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

// A NaN set in code would escape std::clamp; it takes the low end instead.
double clampOrLow(double value, double low, double high) {
    // Infinity needs no case of its own, as it compares normally: an infinite depth ends at 400.
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

}  // namespace

// Only depth and shade are bounded: a depth of 500 is stored as 400 and a shade of -0.2 as 0.
// Opacity and direction are kept as given, so 450 degrees stays 450.
ExtrudeEffect::ExtrudeEffect(std::string id, bool isEnabled, double opacity, BlendMode blendMode, FillStyle fillStyle,
                             double depth, double directionDeg, double shade)
    : _id(std::move(id)),
      _isEnabled(isEnabled),
      _opacity(opacity),
      _blendMode(blendMode),
      _fillStyle(std::move(fillStyle)),
      _depth(clampOrLow(depth, 0.0, 400.0)),
      _directionDeg(directionDeg),
      _shade(clampOrLow(shade, 0.0, 1.0)) {}

QPointF ExtrudeEffect::unitDirection() const {
    // The standard functions take radians. At 90 degrees the cosine comes out tiny rather than
    // exactly 0, so the result should not be compared exactly with (0, 1).
    const double radians = _directionDeg * std::numbers::pi / 180.0;
    return {std::cos(radians), std::sin(radians)};
}

ExtrudeEffect ExtrudeEffect::copyWith(std::optional<bool> isEnabled, std::optional<double> opacity,
                                      std::optional<BlendMode> blendMode, std::optional<FillStyle> fillStyle,
                                      std::optional<double> depth, std::optional<double> directionDeg,
                                      std::optional<double> shade) const {
    return ExtrudeEffect(_id, isEnabled.value_or(_isEnabled), opacity.value_or(_opacity),
                         blendMode.value_or(_blendMode), fillStyle ? *fillStyle : _fillStyle, depth.value_or(_depth),
                         directionDeg.value_or(_directionDeg), shade.value_or(_shade));
}

ExtrudeEffect ExtrudeEffect::scaledBy(double scale) const {
    // Scaling cannot always be undone, because the result is clamped: a depth of 300 doubled gives
    // 400, and halving that gives 200. Shade and direction are not lengths and stay.
    return copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, _depth * scale);
}

size_t ExtrudeEffect::hash() const {
    // Equal effects must hash alike, so only values that operator== also compares may be mixed in.
    size_t seed = effect_common::hashHeader(type, _id, _isEnabled, _opacity, _blendMode);
    seed = hashCombine(seed, _fillStyle.hash());
    seed = hashCombine(seed, hashDouble(_depth));
    seed = hashCombine(seed, hashDouble(_directionDeg));
    return hashCombine(seed, hashDouble(_shade));
}

Json ExtrudeEffect::toJson() const {
    Json json = effect_common::header(type, _id, _isEnabled, _opacity, _blendMode);
    json["fillStyle"] = effect_common::fillJson(_fillStyle);
    json["depth"] = jsonDouble(_depth);
    json["directionDeg"] = jsonDouble(_directionDeg);
    json["shade"] = jsonDouble(_shade);
    return json;
}

ExtrudeEffect ExtrudeEffect::fromJson(const Json& json) {
    using namespace effect_json;
    effect_json::requireMap(json, "An extrude");
    FillStyle fill = effect_common::readFill(json, 0xFF14285Au, false);
    // Depth and shade are passed on unchecked because the constructor bounds them: a depth of 1000
    // in the JSON ends as 400.
    return ExtrudeEffect(effect_common::readId(json), effect_common::readEnabled(json),
                         effect_common::readOpacity(json, 1.0), strictBlendMode(json, BlendMode::srcOver),
                         std::move(fill), numberOr(json, "depth", 24.0), numberOr(json, "directionDeg", 90.0),
                         numberOr(json, "shade", 0.35));
}

}  // namespace vd
