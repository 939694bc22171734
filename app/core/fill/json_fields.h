// Strict readers of the JSON members of fills: a wrong or missing value throws
// std::invalid_argument naming the member, so the layer reader can refuse the record.
#pragma once

#include "framework/values/json.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vd::fill_json {

// An integer member read as a 32-bit ARGB colour (only the low 32 bits are kept).
uint32_t requireColor(const Json& map, std::string_view key);

// A finite number member (integer or floating point) as a double.
double requireNumber(const Json& map, std::string_view key);

// A finite number member, or none when it is missing or null.
std::optional<double> optionalNumber(const Json& map, std::string_view key);

// Throws unless `json` is a map; `what` names the value in the message.
void requireMap(const Json& json, std::string_view what);

// `value` itself when finite; throws naming `key` otherwise, so no value ever holds NaN or infinity.
double requireFinite(double value, std::string_view key);

}  // namespace vd::fill_json
