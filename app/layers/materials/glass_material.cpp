#include "layers/materials/glass_material.h"

#include "framework/values/json_number.h"
#include "layers/effects/effect_json_fields.h"
#include "layers/materials/material_format.h"

#include <nlohmann/json.hpp>

namespace vd {

GlassMaterial GlassMaterial::copyWith(std::optional<std::string> presetId, std::optional<double> opacity,
                                      std::optional<double> blurSigma, std::optional<uint32_t> tintColor,
                                      std::optional<double> tintStrength, std::optional<double> edgeHighlight,
                                      std::optional<double> thicknessPx, std::optional<double> refraction,
                                      std::optional<double> dispersion, std::optional<double> frost,
                                      std::optional<double> frostScale, std::optional<double> grain) const {
    return GlassMaterial{presetId.value_or(this->presetId),         opacity.value_or(this->opacity),
                         blurSigma.value_or(this->blurSigma),       tintColor.value_or(this->tintColor),
                         tintStrength.value_or(this->tintStrength), edgeHighlight.value_or(this->edgeHighlight),
                         thicknessPx.value_or(this->thicknessPx),   refraction.value_or(this->refraction),
                         dispersion.value_or(this->dispersion),     frost.value_or(this->frost),
                         frostScale.value_or(this->frostScale),     grain.value_or(this->grain)};
}

Json GlassMaterial::toJson() const {
    Json json = Json::object();
    json["type"] = type;
    json["presetId"] = presetId;
    json["opacity"] = jsonDouble(opacity);
    json["blurSigma"] = jsonDouble(blurSigma);
    json["tintColor"] = tintColor;
    json["tintStrength"] = jsonDouble(tintStrength);
    json["edgeHighlight"] = jsonDouble(edgeHighlight);
    json["thicknessPx"] = jsonDouble(thicknessPx);
    json["refraction"] = jsonDouble(refraction);
    json["dispersion"] = jsonDouble(dispersion);
    if (frost != 0) json["frost"] = jsonDouble(frost);
    if (frost != 0 || frostScale != 0.35) json["frostScale"] = jsonDouble(frostScale);
    if (grain != 0) json["grain"] = jsonDouble(grain);
    return json;
}

std::string GlassMaterial::cacheKey() const {
    using namespace material_format;
    return "g|" + presetId + "|" + fixed(opacity, 3) + "|" + fixed(blurSigma, 2) + "|" + hexColor(tintColor) + "|" +
           fixed(tintStrength, 3) + "|" + fixed(edgeHighlight, 3) + "|" + fixed(thicknessPx, 2) + "|" +
           fixed(refraction, 3) + "|" + fixed(dispersion, 3) + "|" + fixed(frost, 3) + "|" + fixed(frostScale, 3) +
           "|" + fixed(grain, 3);
}

GlassMaterial GlassMaterial::fromJson(const Json& json) {
    using namespace effect_json;
    requireMap(json, "A glass material");
    return GlassMaterial{optionalString(json, "presetId").value_or(""),
                         numberOr(json, "opacity", 1.0),
                         numberOr(json, "blurSigma", 8.0),
                         optionalColor(json, "tintColor").value_or(0xFFFFFFFFu),
                         numberOr(json, "tintStrength", 0.1),
                         numberOr(json, "edgeHighlight", 0.4),
                         numberOr(json, "thicknessPx", 2.0),
                         numberOr(json, "refraction", 0.0),
                         numberOr(json, "dispersion", 0.0),
                         numberOr(json, "frost", 0.0),
                         numberOr(json, "frostScale", 0.35),
                         numberOr(json, "grain", 0.0)};
}

}  // namespace vd
