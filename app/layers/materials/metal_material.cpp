/*
 * Copies, writes, reads and keys the metal finish. toJson and fromJson must agree on member names,
 * and a value that changes the painting has to appear in cacheKey too, or cached results would not
 * notice it. None of these methods clamps, so values pass through as stored.
 */
#include "layers/materials/metal_material.h"

#include "framework/values/json_number.h"
#include "layers/effects/effect_json_fields.h"
#include "layers/materials/material_format.h"

#include <nlohmann/json.hpp>

namespace vd {

MetalMaterial MetalMaterial::copyWith(std::optional<std::string> presetId, std::optional<double> opacity,
                                      std::optional<uint32_t> baseColor, std::optional<double> roughness,
                                      std::optional<double> anisotropy, std::optional<double> lightAngleDeg) const {
    // The values are positional and must follow the field order of the struct; two swapped doubles
    // would still compile. An empty optional keeps the current value, while a given 0.0 replaces
    // it.
    return MetalMaterial{presetId.value_or(this->presetId),     opacity.value_or(this->opacity),
                         baseColor.value_or(this->baseColor),   roughness.value_or(this->roughness),
                         anisotropy.value_or(this->anisotropy), lightAngleDeg.value_or(this->lightAngleDeg)};
}

Json MetalMaterial::toJson() const {
    Json json = Json::object();
    json["type"] = type;
    json["presetId"] = presetId;
    json["opacity"] = jsonDouble(opacity);
    // Written as an unsigned integer, not as text: 0xFF808080 becomes 4286611584.
    json["baseColor"] = baseColor;
    json["roughness"] = jsonDouble(roughness);
    json["anisotropy"] = jsonDouble(anisotropy);
    json["lightAngleDeg"] = jsonDouble(lightAngleDeg);
    return json;
}

std::string MetalMaterial::cacheKey() const {
    using namespace material_format;
    // The defaults give "m||1.000|ff808080|0.200|0.000|315.0". The leading letter keeps kinds with
    // similar fields apart.
    return "m|" + presetId + "|" + fixed(opacity, 3) + "|" + hexColor(baseColor) + "|" + fixed(roughness, 3) + "|" +
           fixed(anisotropy, 3) + "|" + fixed(lightAngleDeg, 1);
}

MetalMaterial MetalMaterial::fromJson(const Json& json) {
    using namespace effect_json;
    requireMap(json, "A metal material");
    // The fallbacks repeat the defaults of the struct and must be changed together with them.
    // "type" is not looked at here, as the registry has already chosen the kind by it.
    return MetalMaterial{optionalString(json, "presetId").value_or(""),
                         numberOr(json, "opacity", 1.0),
                         requireColor(json, "baseColor"),
                         numberOr(json, "roughness", 0.2),
                         numberOr(json, "anisotropy", 0.0),
                         numberOr(json, "lightAngleDeg", 315.0)};
}

}  // namespace vd
