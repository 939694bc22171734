/*
 * Looks up members of a fill's JSON map and converts them, with failures going through
 * LayerTypeError. A missing member is a null pointer inside this code, which each reader turns
 * into either an error or an empty result.
 */
#include "core/fill/json_fields.h"

#include "framework/values/json_number.h"
#include "core/json/layer_read_error.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace vd::fill_json {
namespace {

const Json* member(const Json& map, std::string_view key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

[[noreturn]] void fail(std::string_view key, std::string_view expected) {
    throw LayerTypeError("FillStyle: \"" + std::string(key) + "\" must be " + std::string(expected));
}

}  // namespace

uint32_t requireColor(const Json& map, std::string_view key) {
    const Json* value = member(map, key);
    if (value == nullptr || !value->is_number_integer()) fail(key, "an integer");
    // Unsigned values are read as such because one above the int64 maximum would not fit the
    // signed read below. There a negative keeps its low 32 bits: -1 becomes 0xFFFFFFFF.
    if (value->is_number_unsigned()) return static_cast<uint32_t>(value->get<uint64_t>());
    return static_cast<uint32_t>(value->get<int64_t>());
}

double requireNumber(const Json& map, std::string_view key) {
    const Json* value = member(map, key);
    const std::optional<double> number = value == nullptr ? std::nullopt : finiteNumber(*value);
    if (!number) fail(key, "a number");
    return *number;
}

std::optional<double> optionalNumber(const Json& map, std::string_view key) {
    const Json* value = member(map, key);
    if (value == nullptr || value->is_null()) return std::nullopt;
    const std::optional<double> number = finiteNumber(*value);
    if (!number) fail(key, "a number");
    return number;
}

void requireMap(const Json& json, std::string_view what) {
    if (!json.is_object()) throw LayerTypeError("FillStyle: " + std::string(what) + " must be a map");
}

double requireFinite(double value, std::string_view key) {
    if (!std::isfinite(value)) fail(key, "a finite number");
    // Negative zero compares equal to 0.0 and is replaced by it, so the two zeros do not differ
    // when hashed or written.
    return value == 0.0 ? 0.0 : value;
}

}  // namespace vd::fill_json
