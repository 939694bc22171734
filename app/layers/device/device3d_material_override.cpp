/*
 * Converts a material's colour and finish to and from JSON and gives them a hash and a text form.
 * Roughness and metallic may be absent, and each form keeps that distinct: toJson leaves the key
 * out, toString writes null, and hash mixes in a fixed number.
 */
#include "layers/device/device3d_material_override.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "core/json/layer_json_fields.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vd {
namespace {

std::string numberText(const std::optional<double>& value) {
    return value ? jsonDouble(*value).dump() : "null";
}

}  // namespace

size_t Device3DMaterialOverride::hash() const {
    size_t h = color;
    h = hashCombine(h, roughness ? hashDouble(*roughness) : 3);
    return hashCombine(h, metallic ? hashDouble(*metallic) : 5);
}

std::string Device3DMaterialOverride::toString() const {
    std::string text = std::to_string(color);
    // The order and separators are part of the result, so changing them changes any signature
    // built from it.
    text.append("/").append(numberText(roughness)).append("/").append(numberText(metallic));
    return text;
}

Json Device3DMaterialOverride::toJson() const {
    Json json = Json::object();
    json["color"] = color;
    if (roughness) json["roughness"] = jsonDouble(*roughness);
    if (metallic) json["metallic"] = jsonDouble(*metallic);
    return json;
}

Device3DMaterialOverride Device3DMaterialOverride::fromJson(const Json& map) {
    using namespace layer_json;
    requireMap(map, "material override");
    const Json* color = member(map, "color");
    // The null test must come first, as a missing key gives no value to inspect.
    if (color == nullptr || !color->is_number()) typeError("material override", "color", "a number");
    const std::optional<double> value = finiteNumber(*color);
    if (!value) typeError("material override", "color", "a finite number");
    Device3DMaterialOverride result;
    // Truncated, then its low 32 bits as ARGB.
    const double truncated = std::trunc(std::clamp(*value, -9.2e18, 9.2e18));
    // The clamp above keeps the signed conversion in range. Going through unsigned wraps
    // negatives: -1 becomes 0xFFFFFFFF, and 4294967296 becomes 0.
    result.color = static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(truncated)) & 0xFFFFFFFFu);
    result.roughness = readOptionalDouble(map, "roughness");
    result.metallic = readOptionalDouble(map, "metallic");
    return result;
}

}  // namespace vd
