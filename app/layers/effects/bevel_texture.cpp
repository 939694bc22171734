#include "layers/effects/bevel_texture.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "layers/effects/effect_json_fields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace vd {

BevelTexture BevelTexture::copyWith(std::optional<bool> enabled, std::optional<std::string> pattern,
                                    std::optional<bool> seamless, std::optional<double> scale,
                                    std::optional<double> depth, std::optional<bool> invert,
                                    std::optional<bool> linkWithLayer, std::optional<EffectOffset> offset) const {
    return BevelTexture{enabled.value_or(this->enabled),
                        pattern ? std::move(*pattern) : this->pattern,
                        seamless.value_or(this->seamless),
                        scale.value_or(this->scale),
                        depth.value_or(this->depth),
                        invert.value_or(this->invert),
                        linkWithLayer.value_or(this->linkWithLayer),
                        offset.value_or(this->offset)};
}

BevelTexture BevelTexture::scaledBy(double factor) const {
    return copyWith(std::nullopt, std::nullopt, std::nullopt, scale * factor, std::nullopt, std::nullopt, std::nullopt,
                    offset * factor);
}

size_t BevelTexture::hash() const {
    size_t seed = hashCombine(enabled ? 1 : 0, std::hash<std::string>{}(pattern));
    seed = hashCombine(seed, seamless ? 1 : 0);
    seed = hashCombine(seed, hashDouble(scale));
    seed = hashCombine(seed, hashDouble(depth));
    seed = hashCombine(seed, invert ? 1 : 0);
    seed = hashCombine(seed, linkWithLayer ? 1 : 0);
    return hashCombine(seed, offset.hash());
}

Json BevelTexture::toJson() const {
    Json json = Json::object();
    json["enabled"] = enabled;
    json["pattern"] = pattern;
    if (!seamless) json["seamless"] = false;
    json["scale"] = jsonDouble(scale);
    json["depth"] = jsonDouble(depth);
    if (invert) json["invert"] = true;
    if (!linkWithLayer) json["linkWithLayer"] = false;
    if (!(offset == EffectOffset{})) json["offset"] = Json::array({jsonDouble(offset.dx), jsonDouble(offset.dy)});
    return json;
}

std::optional<BevelTexture> BevelTexture::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto pattern = json.find("pattern");
    if (pattern == json.end() || !pattern->is_string() || pattern->get<std::string>().empty()) return std::nullopt;
    EffectOffset offset;
    const auto list = json.find("offset");
    if (list != json.end() && list->is_array() && list->size() == 2) {
        const std::optional<double> dx = finiteNumber((*list)[0]);
        const std::optional<double> dy = finiteNumber((*list)[1]);
        if (dx && dy) offset = {*dx, *dy};
    }
    return BevelTexture{effect_json::isNotFalse(json, "enabled"),
                        pattern->get<std::string>(),
                        effect_json::isNotFalse(json, "seamless"),
                        std::clamp(effect_json::tolerantNumber(json, "scale", 100.0), 1.0, 1000.0),
                        std::clamp(effect_json::tolerantNumber(json, "depth", 100.0), -1000.0, 1000.0),
                        effect_json::isTrue(json, "invert"),
                        effect_json::isNotFalse(json, "linkWithLayer"),
                        offset};
}

}  // namespace vd
