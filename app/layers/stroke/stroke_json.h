// Strict readers of the members of stroke records: a present value of the wrong JSON type
// throws std::invalid_argument naming the member; null counts as missing.
#pragma once

#include "framework/values/json.h"

#include <string_view>

namespace vd::stroke_json {

void requireMap(const Json& json, std::string_view what);
const Json& require(const Json& map, std::string_view key);
double numberOf(const Json& value, std::string_view what);
double numberOr(const Json& map, std::string_view key, double fallback);
bool boolOr(const Json& map, std::string_view key, bool fallback);

}  // namespace vd::stroke_json
