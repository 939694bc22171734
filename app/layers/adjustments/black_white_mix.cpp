#include "layers/adjustments/black_white_mix.h"

#include "layers/adjustments/adjustment_hash.h"
#include "layers/adjustments/adjustment_json.h"

#include <nlohmann/json.hpp>

namespace vd {

size_t BlackWhiteMix::hash() const {
    return combineDouble(hashDoubles(8, w), amount);
}

std::optional<Json> BlackWhiteMix::toJson() const {
    if (!isActive()) return std::nullopt;
    Json json = Json::object();
    json["w"] = adjustment_json::listJson(w);
    json["amount"] = adjustment_json::number(amount, 1.0);
    return json;
}

std::optional<BlackWhiteMix> BlackWhiteMix::fromJson(const Json& json) {
    adjustment_json::requireMapOrNull(json, "\"blackWhite\"");
    const Json* list = adjustment_json::member(json, "w");
    if (!list || !list->is_array() || list->size() != 8) return std::nullopt;
    BlackWhiteMix mix{adjustment_json::listOver<8>(*list, "\"w\""), adjustment_json::numberOr(json, "amount", 1.0)};
    if (!mix.isActive()) return std::nullopt;
    return mix;
}

}  // namespace vd
