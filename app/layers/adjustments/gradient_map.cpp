/*
 * Decides when a gradient map is neutral, picks the stops in use, and converts the map to and from
 * JSON. Hashing and JSON work on the full stop list in stored order. Only sortedStops orders and
 * cuts, and it does so on a copy.
 */
#include "layers/adjustments/gradient_map.h"

#include "layers/adjustments/adjustment_hash.h"
#include "layers/adjustments/adjustment_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace vd {

bool GradientMap::isIdentity() const {
    // The negated comparison also makes a NaN amount neutral.
    return !(amount > 1e-6) || stops.size() < 2;
}

std::vector<GradientMapStop> GradientMap::sortedStops() const {
    std::vector<GradientMapStop> sorted = stops;
    // Stable, so stops sharing a position keep their stored order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.p < b.p; });
    // Cutting after the sort keeps the lowest positions: 0.9, 0.1, 0.5, 0.3, 0.7, 0.2 becomes 0.1,
    // 0.2, 0.3, 0.5, 0.7.
    if (sorted.size() > kMaxStopsInUse) sorted.resize(kMaxStopsInUse);
    return sorted;
}

size_t GradientMap::hash() const {
    size_t seed = combineDouble(stops.size(), amount);
    // Stop order counts here, as it does in the vector equality.
    for (const GradientMapStop& stop : stops) seed = hashCombine(combineDouble(seed, stop.p), stop.c);
    return seed;
}

std::optional<Json> GradientMap::toJson() const {
    if (stops.empty()) return std::nullopt;
    Json list = Json::array();
    for (const GradientMapStop& stop : stops) {
        Json entry = Json::object();
        entry["p"] = adjustment_json::number(stop.p);
        entry["c"] = stop.c;
        list.push_back(std::move(entry));
    }
    Json json = Json::object();
    json["amount"] = adjustment_json::number(amount, 1.0);
    json["stops"] = std::move(list);
    return json;
}

std::optional<GradientMap> GradientMap::fromJson(const Json& json) {
    using namespace adjustment_json;
    requireMapOrNull(json, "\"gradientMap\"");
    const Json* list = member(json, "stops");
    if (!list) return std::nullopt;
    if (!list->is_array()) throw std::invalid_argument("\"stops\" must be a list");
    // Returning here leaves amount unread when there are no stops.
    if (list->empty()) return std::nullopt;
    std::vector<GradientMapStop> stops;
    stops.reserve(list->size());
    for (const Json& entry : *list) {
        if (!entry.is_object()) throw std::invalid_argument("a gradient map stop must be an object");
        const auto p = entry.find("p");
        const auto c = entry.find("c");
        if (p == entry.end() || c == entry.end())
            throw std::invalid_argument("a gradient map stop needs \"p\" and \"c\"");
        stops.push_back({numberOf(*p, "\"p\""), colorOf(*c, "\"c\"")});
    }
    return GradientMap{std::move(stops), numberOr(json, "amount", 1.0)};
}

}  // namespace vd
