#include "layers/adjustments/color_mixer.h"

#include "layers/adjustments/adjustment_hash.h"
#include "layers/adjustments/adjustment_json.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace vd {

bool ColorMixer::isIdentity() const {
    for (const auto* list : {&h, &s, &l})
        for (double value : *list)
            if (!adjustment_json::neutral(value, 0.0)) return false;
    return true;
}

ColorMixer ColorMixer::copyWith(std::optional<std::array<double, 8>> h, std::optional<std::array<double, 8>> s,
                                std::optional<std::array<double, 8>> l) const {
    return ColorMixer{h.value_or(this->h), s.value_or(this->s), l.value_or(this->l)};
}

size_t ColorMixer::hash() const {
    return hashDoubles(hashDoubles(hashDoubles(0, h), s), l);
}

std::optional<Json> ColorMixer::toJson() const {
    if (isIdentity()) return std::nullopt;
    Json json = Json::object();
    json["h"] = adjustment_json::listJson(h);
    json["s"] = adjustment_json::listJson(s);
    json["l"] = adjustment_json::listJson(l);
    return json;
}

std::optional<ColorMixer> ColorMixer::fromJson(const Json& json) {
    adjustment_json::requireMapOrNull(json, "\"hsl\"");
    if (json.is_null()) return std::nullopt;
    const auto listAt = [&](const char* key) {
        const Json* list = adjustment_json::member(json, key);
        if (!list) return std::array<double, 8>{};
        if (!list->is_array()) throw std::invalid_argument(std::string("\"") + key + "\" must be a list");
        return adjustment_json::listOver<8>(*list, key);
    };
    ColorMixer mixer{listAt("h"), listAt("s"), listAt("l")};
    if (mixer.isIdentity()) return std::nullopt;
    return mixer;
}

}  // namespace vd
