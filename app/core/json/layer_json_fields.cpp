#include "core/json/layer_json_fields.h"

#include "framework/values/json_number.h"
#include "core/json/layer_read_error.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vd::layer_json {

const Json* member(const Json& map, std::string_view key) {
    if (!map.is_object()) return nullptr;
    const auto it = map.find(key);
    return it == map.end() || it->is_null() ? nullptr : &*it;
}

void typeError(std::string_view what, std::string_view key, std::string_view expected) {
    throw LayerTypeError(std::string(what) + ": \"" + std::string(key) + "\" must be " + std::string(expected));
}

bool readBool(const Json& map, std::string_view key, bool fallback) {
    const Json* value = member(map, key);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) typeError("layer", key, "a boolean");
    return value->get<bool>();
}

int64_t readInt(const Json& map, std::string_view key, int64_t fallback) {
    const Json* value = member(map, key);
    if (value == nullptr) return fallback;
    if (!value->is_number_integer()) typeError("layer", key, "an integer");
    if (value->is_number_unsigned() && value->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
        typeError("layer", key, "an integer in range");
    return value->get<int64_t>();
}

double readDouble(const Json& map, std::string_view key, double fallback) {
    return readOptionalDouble(map, key).value_or(fallback);
}

std::optional<double> readOptionalDouble(const Json& map, std::string_view key) {
    const Json* value = member(map, key);
    if (value == nullptr) return std::nullopt;
    const std::optional<double> number = finiteNumber(*value);
    if (!number) typeError("layer", key, "a finite number");
    return number;
}

std::optional<std::string> readOptionalString(const Json& map, std::string_view key) {
    const Json* value = member(map, key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_string()) typeError("layer", key, "a string");
    return value->get<std::string>();
}

void requireMap(const Json& json, std::string_view what) {
    if (!json.is_object()) throw LayerTypeError(std::string(what) + " must be a map");
}

int64_t readTruncatedInt(const Json& map, std::string_view key, int64_t fallback, std::string_view what) {
    const Json* value = member(map, key);
    if (value == nullptr) return fallback;
    const std::optional<double> number = finiteNumber(*value);
    if (!number) typeError(what, key, "a finite number");
    if (value->is_number_integer()) return value->get<int64_t>();
    return static_cast<int64_t>(std::clamp(std::trunc(*number), -9.2e18, 9.2e18));
}

}  // namespace vd::layer_json
