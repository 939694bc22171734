/*
 * Writes a ChannelMask as text and as JSON, storing only the channels that are off and relying on
 * the default of true in fromJson to restore the others.
 */
#include "layers/base/channel_mask.h"

#include "core/json/layer_json_fields.h"

#include <nlohmann/json.hpp>

namespace vd {

std::string ChannelMask::toString() const {
    std::string text("ChannelMask(");
    // With only green off this gives "ChannelMask(R-B)".
    return text.append(r ? "R" : "-").append(g ? "G" : "-").append(b ? "B" : "-").append(")");
}

Json ChannelMask::toJson() const {
    // Stays an empty object when all three channels are on.
    Json json = Json::object();
    if (!r) json["r"] = false;
    if (!g) json["g"] = false;
    if (!b) json["b"] = false;
    return json;
}

ChannelMask ChannelMask::fromJson(const Json& map) {
    layer_json::requireMap(map, "ChannelMask");
    return ChannelMask{layer_json::readBool(map, "r", true), layer_json::readBool(map, "g", true),
                       layer_json::readBool(map, "b", true)};
}

}  // namespace vd
