/*
 * Reads values out of parsed JSON and writes colours and vectors back into it. A lookup by key
 * yields a pointer, and the converting readers accept that pointer even when it is null and test
 * the type before they extract, so a missing member and one of the wrong type both end as an empty
 * optional. The keyed number readers chain these steps and put a fallback in place of the empty
 * result.
 */
#include "services/showcase/timeline/showcase_json_read.h"

#include "framework/values/json_number.h"
#include "services/showcase/timeline/showcase_json_write.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vd::showcase_json {

// The pointer leads into `object` itself, so it is valid only while that object lives and is not
// modified.
const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<double> real(const Json* value) {
    if (value == nullptr) return std::nullopt;
    return finiteNumber(*value);
}

double real(const Json& object, std::string_view key, double fallback) {
    return real(member(object, key)).value_or(fallback);
}

double clampedReal(const Json& object, std::string_view key, double fallback, double lo, double hi) {
    // The fallback passes through the clamp as well, so it should lie within lo..hi to come out
    // unchanged; `lo` must not exceed `hi`.
    return std::clamp(real(object, key, fallback), lo, hi);
}

std::optional<int64_t> roundedInteger(const Json* value) {
    if (value == nullptr || !value->is_number()) return std::nullopt;
    // Tested before the signed case because is_number_integer is also true for unsigned numbers.
    // Reading one above the int64 maximum as signed would turn it negative; here it is held at the
    // maximum.
    if (value->is_number_unsigned()) {
        const uint64_t number = value->get<uint64_t>();
        return static_cast<int64_t>(std::min<uint64_t>(number, std::numeric_limits<int64_t>::max()));
    }
    if (value->is_number_integer()) return value->get<int64_t>();
    const double number = value->get<double>();
    if (!std::isfinite(number)) return std::nullopt;
    // 2^63 is the first double past the int64 range; clamp before converting.
    constexpr double kEnd = 9223372036854775808.0;
    const double rounded = std::round(number);
    // The int64 maximum has no exact double, so 2^63 itself must already be caught here. -2^63 is
    // exact and converts as it is, which is why the lower test is strict.
    if (rounded >= kEnd) return std::numeric_limits<int64_t>::max();
    if (rounded < -kEnd) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(rounded);
}

std::optional<uint32_t> argb(const Json* value) {
    if (value == nullptr || !value->is_number_integer()) return std::nullopt;
    // The parser stores non-negative integers as unsigned. The signed path below serves negative
    // numbers, which are refused, and values that were built from signed integers in code.
    if (value->is_number_unsigned()) {
        const uint64_t number = value->get<uint64_t>();
        if (number > 0xFFFFFFFFull) return std::nullopt;
        return static_cast<uint32_t>(number);
    }
    const int64_t number = value->get<int64_t>();
    if (number < 0 || number > 0xFFFFFFFFll) return std::nullopt;
    return static_cast<uint32_t>(number);
}

std::optional<uint32_t> colourText(const Json* value) {
    if (value == nullptr || !value->is_string()) return std::nullopt;
    std::string hex = value->get<std::string>();
    if (const size_t hash = hex.find('#'); hash != std::string::npos) hex.erase(hash, 1);
    if (hex.size() != 6) return std::nullopt;
    uint32_t rgb = 0;
    for (const char c : hex) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        // Moves the earlier digits up by four bits to make room, so "1A2B3C" grows through 0x1,
        // 0x1A and 0x1A2 to 0x1A2B3C.
        rgb = (rgb << 4) | digit;
    }
    return 0xFF000000u | rgb;
}

std::optional<glm::dvec3> vector(const Json* value) {
    if (value == nullptr || !value->is_array() || value->size() != 3) return std::nullopt;
    glm::dvec3 result;
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> component = finiteNumber((*value)[static_cast<size_t>(i)]);
        // One unusable component rejects the whole vector, so a caller never gets a partly filled
        // one.
        if (!component) return std::nullopt;
        result[i] = *component;
    }
    return result;
}

std::optional<std::string> text(const Json* value) {
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<std::string> nonEmptyText(const Json* value) {
    std::optional<std::string> result = text(value);
    if (result && result->empty()) return std::nullopt;
    return result;
}

std::string colourTextOf(uint32_t argb) {
    // Holds "#", six digits and the terminating zero exactly. The mask below drops alpha, which
    // would otherwise need two more digits.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(argb & 0xFFFFFFu));
    return buffer;
}

Json vectorJson(const glm::dvec3& v) {
    return Json::array({jsonDouble(v.x), jsonDouble(v.y), jsonDouble(v.z)});
}

}  // namespace vd::showcase_json
