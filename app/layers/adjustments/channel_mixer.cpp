#include "layers/adjustments/channel_mixer.h"

#include "layers/adjustments/adjustment_hash.h"
#include "layers/adjustments/adjustment_json.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace vd {

ChannelMixer ChannelMixer::monochrome(const std::vector<double>& weights) {
    const std::vector<double> w = weights.size() == 3 ? weights : std::vector<double>{0.3, 0.59, 0.11};
    return ChannelMixer{{w[0], w[1], w[2], w[0], w[1], w[2], w[0], w[1], w[2]}};
}

bool ChannelMixer::isIdentity() const {
    const ChannelMixer unit;
    for (size_t i = 0; i < m.size(); ++i)
        if (!adjustment_json::neutral(m[i], unit.m[i])) return false;
    return true;
}

size_t ChannelMixer::hash() const {
    return hashDoubles(9, m);
}

std::optional<Json> ChannelMixer::toJson() const {
    if (isIdentity()) return std::nullopt;
    Json json = Json::object();
    json["m"] = adjustment_json::listJson(m);
    return json;
}

std::optional<ChannelMixer> ChannelMixer::fromJson(const Json& json) {
    adjustment_json::requireMapOrNull(json, "\"channelMixer\"");
    const Json* list = adjustment_json::member(json, "m");
    if (!list) return std::nullopt;
    if (!list->is_array()) throw std::invalid_argument("\"m\" must be a list");
    if (list->size() != 9) return std::nullopt;
    ChannelMixer mixer{adjustment_json::listOver<9>(*list, "\"m\"")};
    if (mixer.isIdentity()) return std::nullopt;
    return mixer;
}

}  // namespace vd
