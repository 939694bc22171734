// Strict readers of the JSON members of fills: a wrong or missing value throws
// std::invalid_argument naming the member, so the layer reader can refuse the record.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace vd::fill_json {

// An integer member read as a 32-bit ARGB colour (only the low 32 bits are kept).
uint32_t requireColor(const nlohmann::json& map, std::string_view key);

// A number member (integer or floating point) as a double.
double requireNumber(const nlohmann::json& map, std::string_view key);

// A number member, or none when it is missing or null.
std::optional<double> optionalNumber(const nlohmann::json& map, std::string_view key);

// Throws unless `json` is a map; `what` names the value in the message.
void requireMap(const nlohmann::json& json, std::string_view what);

}  // namespace vd::fill_json
