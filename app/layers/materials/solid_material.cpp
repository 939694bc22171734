/*
 * Copies, writes, reads and keys the flat colour finish. The JSON keeps the numbers themselves,
 * while the cache key rounds them to three decimals, so only the JSON is fit for restoring a
 * material.
 */
#include "layers/materials/solid_material.h"

#include "framework/values/json_number.h"
#include "layers/effects/effect_json_fields.h"
#include "layers/materials/material_format.h"

#include <nlohmann/json.hpp>

namespace vd {

SolidMaterial SolidMaterial::copyWith(std::optional<std::string> presetId, std::optional<double> opacity,
                                      std::optional<uint32_t> color, std::optional<double> roughness) const {
    // Each empty optional falls back to this object's value; the order must be that of the
    // struct's fields.
    return SolidMaterial{presetId.value_or(this->presetId), opacity.value_or(this->opacity),
                         color.value_or(this->color), roughness.value_or(this->roughness)};
}

Json SolidMaterial::toJson() const {
    Json json = Json::object();
    json["type"] = type;
    json["presetId"] = presetId;
    json["opacity"] = jsonDouble(opacity);
    json["color"] = color;
    json["roughness"] = jsonDouble(roughness);
    return json;
}

std::string SolidMaterial::cacheKey() const {
    using namespace material_format;
    // The defaults give "s||1.000|ff000000|0.000"; an empty presetId still leaves its separators,
    // so later parts keep their place.
    return "s|" + presetId + "|" + fixed(opacity, 3) + "|" + hexColor(color) + "|" + fixed(roughness, 3);
}

SolidMaterial SolidMaterial::fromJson(const Json& json) {
    using namespace effect_json;
    requireMap(json, "A solid material");
    // A missing presetId becomes empty text, and a missing opacity means fully opaque.
    return SolidMaterial{optionalString(json, "presetId").value_or(""), numberOr(json, "opacity", 1.0),
                         requireColor(json, "color"), numberOr(json, "roughness", 0.0)};
}

}  // namespace vd
