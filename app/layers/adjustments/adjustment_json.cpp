#include "layers/adjustments/adjustment_json.h"

#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace vd::adjustment_json {

const Json* member(const Json& map, std::string_view key) {
    if (!map.is_object()) return nullptr;
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) return nullptr;
    return &*it;
}

void requireMapOrNull(const Json& json, std::string_view what) {
    if (!json.is_null() && !json.is_object()) throw std::invalid_argument(std::string(what) + " must be an object");
}

double numberOf(const Json& value, std::string_view what) {
    if (!value.is_number()) throw std::invalid_argument(std::string(what) + " must hold numbers");
    return finiteNumber(value).value_or(0.0);
}

uint32_t colorOf(const Json& value, std::string_view what) {
    if (value.is_number_unsigned()) return static_cast<uint32_t>(value.get<uint64_t>() & 0xFFFFFFFFu);
    if (value.is_number_integer())
        return static_cast<uint32_t>(static_cast<uint64_t>(value.get<int64_t>()) & 0xFFFFFFFFu);
    if (!value.is_number()) throw std::invalid_argument(std::string(what) + " must be a colour number");
    const double number = std::trunc(value.get<double>());
    // Out of the int64 range (or not finite) holds no meaningful colour.
    if (!(std::abs(number) < 9.2e18)) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(number)) & 0xFFFFFFFFu);
}

double numberOr(const Json& map, std::string_view key, double fallback) {
    const Json* value = member(map, key);
    if (!value) return fallback;
    if (!value->is_number()) throw std::invalid_argument("\"" + std::string(key) + "\" must be a number");
    return finiteNumber(*value).value_or(fallback);
}

uint32_t colorOr(const Json& map, std::string_view key, uint32_t fallback) {
    const Json* value = member(map, key);
    return value ? colorOf(*value, "\"" + std::string(key) + "\"") : fallback;
}

Json number(double value, double fallback) {
    return jsonDouble(std::isfinite(value) ? value : fallback);
}

bool writable(double value, double reference) {
    return std::isfinite(value) && std::abs(value - reference) >= 1e-6;
}

}  // namespace vd::adjustment_json
