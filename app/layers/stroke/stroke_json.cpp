/*
 * Checks and reads single JSON members for the stroke types. The required readers throw on a
 * missing or null member, the ones with a fallback return it, and a present value of the wrong
 * type throws in both.
 */
#include "layers/stroke/stroke_json.h"

#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace vd::stroke_json {

void requireMap(const Json& json, std::string_view what) {
    if (!json.is_object()) throw std::invalid_argument(std::string(what) + " must be a JSON object");
}

// Returns a reference into the map, so the map must outlive its use. Values such as 0 and false
// count as present.
const Json& require(const Json& map, std::string_view key) {
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) throw std::invalid_argument("\"" + std::string(key) + "\" is missing");
    return *it;
}

double numberOf(const Json& value, std::string_view what) {
    const std::optional<double> number = finiteNumber(value);
    if (!number) throw std::invalid_argument(std::string(what) + " must be a finite number");
    return *number;
}

double numberOr(const Json& map, std::string_view key, double fallback) {
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) return fallback;
    // The fallback covers absence only; a present but unusable value still throws.
    return numberOf(*it, "\"" + std::string(key) + "\"");
}

bool boolOr(const Json& map, std::string_view key, bool fallback) {
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) return fallback;
    // Numbers do not stand in for flags: 0 and 1 are refused.
    if (!it->is_boolean()) throw std::invalid_argument("\"" + std::string(key) + "\" must be a bool");
    return it->get<bool>();
}

}  // namespace vd::stroke_json
