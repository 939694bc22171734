#include "layers/effects/bevel_contour.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "layers/effects/effect_json_fields.h"
#include "layers/effects/effect_offset.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vd {

BevelContour::BevelContour(bool enabled, std::optional<EffectContour> contour, bool antiAliased, double range)
    : _enabled(enabled),
      _contour(contour ? std::move(*contour) : EffectContour::linear()),
      _antiAliased(antiAliased),
      _range(std::isfinite(range) ? std::clamp(range, 0.01, 1.0) : 0.5) {}

BevelContour BevelContour::copyWith(std::optional<bool> enabled, std::optional<EffectContour> contour,
                                    std::optional<bool> antiAliased, std::optional<double> range) const {
    return BevelContour(enabled.value_or(_enabled), contour ? std::move(contour) : std::optional(_contour),
                        antiAliased.value_or(_antiAliased), range.value_or(_range));
}

size_t BevelContour::hash() const {
    size_t seed = hashCombine(_enabled ? 1 : 0, _contour.hash());
    seed = hashCombine(seed, _antiAliased ? 1 : 0);
    return hashCombine(seed, hashDouble(_range));
}

Json BevelContour::toJson() const {
    Json json = Json::object();
    json["enabled"] = _enabled;
    json["contour"] = _contour.toJson();
    if (_antiAliased) json["antiAliased"] = true;
    json["range"] = jsonDouble(_range);
    return json;
}

BevelContour BevelContour::fromJson(const Json& json) {
    if (json.is_string()) return BevelContour(true, EffectContour::fromJson(json));
    if (!json.is_object()) return BevelContour();
    const auto contour = json.find("contour");
    return BevelContour(effect_json::isNotFalse(json, "enabled"),
                        contour != json.end() ? EffectContour::fromJson(*contour) : EffectContour::linear(),
                        effect_json::isTrue(json, "antiAliased"), effect_json::tolerantNumber(json, "range", 0.5));
}

}  // namespace vd
