/*
 * Converts a saved style between its JSON map and a preset, checking only the outer shape and
 * passing effects and material through undecoded.
 */
#include "engine/style/layer_style_preset.h"

namespace vd {

std::optional<LayerStylePreset> LayerStylePreset::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto id = json.find("id"), name = json.find("name");
    // The types are checked before get, which would throw on a value that is not a string.
    if (id == json.end() || !id->is_string() || name == json.end() || !name->is_string()) return std::nullopt;
    LayerStylePreset preset{id->get<std::string>(), name->get<std::string>(), {}, std::nullopt};
    if (const auto effects = json.find("effects"); effects != json.end() && effects->is_array())
        for (const Json& effect : *effects)
            if (effect.is_object()) preset.effects.push_back(effect);
    if (const auto material = json.find("material"); material != json.end() && material->is_object())
        preset.material = *material;
    return preset;
}

Json LayerStylePreset::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    // The effects list is written even when empty, whereas material appears only when the preset
    // has one.
    json["effects"] = Json(effects);
    if (material) json["material"] = *material;
    return json;
}

}  // namespace vd
