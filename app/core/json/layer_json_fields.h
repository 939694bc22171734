// Readers of the members of layer-model maps: an absent (or null) member gives the default,
// a present member of the wrong JSON type throws LayerTypeError naming it.
#pragma once

#include "framework/values/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd::layer_json {

// The member, or nullptr when absent or null.
const Json* member(const Json& map, std::string_view key);

bool readBool(const Json& map, std::string_view key, bool fallback);
// An integer member (a real number is a type error).
int64_t readInt(const Json& map, std::string_view key, int64_t fallback);
// Any finite number, truncated toward zero (and held within int64_t); `what` names the map in
// the type error a non-number gives.
int64_t readTruncatedInt(const Json& map, std::string_view key, int64_t fallback, std::string_view what);
// A finite number (integer or real); a non-finite one is a type error.
double readDouble(const Json& map, std::string_view key, double fallback);
std::optional<double> readOptionalDouble(const Json& map, std::string_view key);
std::optional<std::string> readOptionalString(const Json& map, std::string_view key);

// Throws LayerTypeError unless `json` is a map; `what` names the value in the message.
void requireMap(const Json& json, std::string_view what);

[[noreturn]] void typeError(std::string_view what, std::string_view key, std::string_view expected);

}  // namespace vd::layer_json
