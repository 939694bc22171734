#include "layers/effects/effect_common.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "layers/effects/effect_json_fields.h"
#include "layers/effects/effect_offset.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace vd::effect_common {

Json header(std::string_view type, const std::string& id, bool isEnabled, double opacity, BlendMode blendMode) {
    Json json = Json::object();
    json["type"] = type;
    json["id"] = id;
    json["isEnabled"] = isEnabled;
    json["opacity"] = jsonDouble(opacity);
    json["blendMode"] = effect_json::blendModeJson(blendMode);
    return json;
}

size_t hashHeader(std::string_view type, const std::string& id, bool isEnabled, double opacity, BlendMode blendMode) {
    size_t seed = hashCombine(std::hash<std::string_view>{}(type), std::hash<std::string>{}(id));
    seed = hashCombine(seed, isEnabled ? 1 : 0);
    seed = hashCombine(seed, hashDouble(opacity));
    return hashCombine(seed, static_cast<size_t>(blendMode));
}

std::string readId(const Json& map) {
    return effect_json::requireString(map, "id");
}

bool readEnabled(const Json& map) {
    return effect_json::boolOr(map, "isEnabled", true);
}

double readOpacity(const Json& map, double fallback) {
    return effect_json::numberOr(map, "opacity", fallback);
}

FillStyle readFill(const Json& map, uint32_t defaultColor, bool acceptsLegacyColor) {
    if (const Json* fill = effect_json::member(map, "fillStyle")) {
        effect_json::requireMap(*fill, "\"fillStyle\"");
        return FillStyle::fromJson(*fill);
    }
    if (acceptsLegacyColor)
        if (const std::optional<uint32_t> color = effect_json::optionalColor(map, "color")) return SolidFill{*color};
    return SolidFill{defaultColor};
}

std::optional<FillStyle> fillAt(const Json& map, std::string_view key) {
    const Json* fill = effect_json::member(map, key);
    if (!fill || !fill->is_object()) return std::nullopt;
    return FillStyle::fromJson(*fill);
}

Json fillJson(const FillStyle& fill) {
    return Json(fill.toJson());
}

std::optional<EffectContour> glowContourFromJson(const Json& map) {
    const Json* contour = effect_json::member(map, "contour");
    if (!contour) return std::nullopt;
    return EffectContour::fromJson(*contour);
}

double glowRangeFromJson(const Json& map) {
    return std::clamp(effect_json::tolerantNumber(map, "range", 0.5), 0.01, 1.0);
}

void writeContourKeys(Json& json, const std::optional<EffectContour>& contour, bool antiAliased,
                      std::optional<double> range) {
    if (contour && !contour->isLinear()) json["contour"] = contour->toJson();
    if (antiAliased) json["contourAntiAliased"] = true;
    if (range && *range != 0.5) json["range"] = jsonDouble(*range);
}

bool hasContour(const std::optional<EffectContour>& contour, double range) {
    return (contour && !contour->isLinear()) || range != 0.5;
}

size_t hashContour(const std::optional<EffectContour>& contour) {
    return contour ? contour->hash() : 0x0c0u;
}

}  // namespace vd::effect_common
