// Readers and writers of the JSON members of adjustment values. A present value of the wrong
// JSON type throws std::invalid_argument naming the member; null counts as absent. Numbers
// that are not finite never get into a value, and never get out of one.
#pragma once

#include "framework/values/json.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vd::adjustment_json {

// The member, or nullptr when absent or null.
const Json* member(const Json& map, std::string_view key);
// Throws unless `json` is a map (or null, which the callers treat as absent).
void requireMapOrNull(const Json& json, std::string_view what);

double numberOr(const Json& map, std::string_view key, double fallback);
// Any number converted to an integer, its low 32 bits.
uint32_t colorOr(const Json& map, std::string_view key, uint32_t fallback);
uint32_t colorOf(const Json& value, std::string_view what);
double numberOf(const Json& value, std::string_view what);

// A finite number as written; anything else writes the fallback instead.
Json number(double value, double fallback = 0.0);
// The first N items of a list over a base of zeros: items must be numbers (or null when
// nullAsZero); missing items stay 0, further ones are ignored.
template <size_t N>
std::array<double, N> listOver(const Json& list, std::string_view what, bool nullAsZero = false) {
    std::array<double, N> values{};
    for (size_t i = 0; i < N && i < list.size(); ++i) {
        if (nullAsZero && list[i].is_null()) continue;
        values[i] = numberOf(list[i], what);
    }
    return values;
}
template <size_t N>
Json listJson(const std::array<double, N>& values) {
    Json list = Json::array();
    for (double value : values) list.push_back(number(value));
    return list;
}

// |value - reference| < 1e-6; a NaN is never neutral.
inline bool neutral(double value, double reference) {
    const double d = value - reference;
    return d < 1e-6 && d > -1e-6;
}
// Written when it differs from the reference by at least 1e-6 and is finite.
bool writable(double value, double reference);

}  // namespace vd::adjustment_json
