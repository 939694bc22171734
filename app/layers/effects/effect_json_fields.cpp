/*
 * Reads typed values out of a parsed JSON object and throws or falls back when they do not fit.
 * The readers find their value through member, so an absent key and a null take the same path.
 * Wrong types in strict readers end in typeError, while integers go through integerOf, which hides
 * whether the library stored them signed or unsigned. The three blend mode readers share these
 * steps and differ in how they treat a value that is no valid index.
 */
#include "layers/effects/effect_json_fields.h"

#include "framework/values/exact_number.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd::effect_json {
namespace {

// Never returns, so callers may dereference their pointer or optional right after the check. For
// key "size" and "a number" the text is: "size" must be a number.
[[noreturn]] void typeError(std::string_view key, std::string_view expected) {
    throw std::invalid_argument("\"" + std::string(key) + "\" must be " + std::string(expected));
}

// The integer a JSON integer holds, or none when it does not fit int64.
std::optional<int64_t> integerOf(const Json& value) {
    // The unsigned test has to come first, because is_number_integer is also true for unsigned
    // values. 9223372036854775808, one above INT64_MAX, would otherwise be converted to a negative
    // number.
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    return std::nullopt;
}

}  // namespace

// The pointer leads into the map itself, so it holds only while the map lives unchanged.
const Json* member(const Json& map, std::string_view key) {
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) return nullptr;
    return &*it;
}

void requireMap(const Json& json, std::string_view what) {
    if (!json.is_object()) throw std::invalid_argument(std::string(what) + " must be a JSON object");
}

std::string requireString(const Json& map, std::string_view key) {
    const Json* value = member(map, key);
    if (!value || !value->is_string()) typeError(key, "a string");
    return value->get<std::string>();
}

std::optional<std::string> optionalString(const Json& map, std::string_view key) {
    const Json* value = member(map, key);
    if (!value) return std::nullopt;
    if (!value->is_string()) typeError(key, "a string");
    return value->get<std::string>();
}

double numberOr(const Json& map, std::string_view key, double fallback) {
    const Json* value = member(map, key);
    if (!value) return fallback;
    if (!value->is_number()) typeError(key, "a number");
    return finiteNumber(*value).value_or(fallback);
}

bool boolOr(const Json& map, std::string_view key, bool fallback) {
    const Json* value = member(map, key);
    if (!value) return fallback;
    if (!value->is_boolean()) typeError(key, "a bool");
    return value->get<bool>();
}

std::optional<uint32_t> optionalColor(const Json& map, std::string_view key) {
    const Json* value = member(map, key);
    if (!value) return std::nullopt;
    const std::optional<int64_t> integer = integerOf(*value);
    if (!integer) typeError(key, "an integer colour");
    // Going through uint64 keeps the low bits of negative numbers: -1 gives 0xFFFFFFFF, and
    // 0x1FF000000 gives 0xFF000000.
    return static_cast<uint32_t>(static_cast<uint64_t>(*integer) & 0xFFFFFFFFu);
}

uint32_t requireColor(const Json& map, std::string_view key) {
    const std::optional<uint32_t> color = optionalColor(map, key);
    if (!color) typeError(key, "an integer colour");
    return *color;
}

std::optional<int64_t> optionalTruncated(const Json& map, std::string_view key) {
    const Json* value = member(map, key);
    if (!value) return std::nullopt;
    // Integers are returned as they are, since a detour through double would lose digits above
    // 2^53.
    if (const std::optional<int64_t> integer = integerOf(*value)) return integer;
    if (!value->is_number_float()) typeError(key, "a number");
    // The fraction goes first, so 2.9 gives 2 and -2.9 gives -2.
    const std::optional<int64_t> truncated = exactInt64(std::trunc(value->get<double>()));
    if (!truncated) typeError(key, "a number in the integer range");
    return truncated;
}

double tolerantNumber(const Json& map, std::string_view key, double fallback) {
    const Json* value = member(map, key);
    if (!value) return fallback;
    // No type is checked here, unlike in numberOr; finiteNumber alone decides what is usable.
    return finiteNumber(*value).value_or(fallback);
}

bool isTrue(const Json& map, std::string_view key) {
    const Json* value = member(map, key);
    return value && value->is_boolean() && value->get<bool>();
}

// The counterpart of isTrue for flags that default to on: a missing member, null, 0 or "no" gives
// true here and false there.
bool isNotFalse(const Json& map, std::string_view key) {
    const Json* value = member(map, key);
    return !(value && value->is_boolean() && !value->get<bool>());
}

BlendMode strictBlendMode(const Json& map, BlendMode fallback) {
    const Json* value = member(map, "blendMode");
    if (!value) return fallback;
    const std::optional<int64_t> index = integerOf(*value);
    if (!index) typeError("blendMode", "an integer");
    // Compared as int64 before the narrowing to int, so that 4294967296 cannot wrap round to index
    // 0.
    if (*index < 0 || *index >= blendModeCount)
        throw std::invalid_argument("\"blendMode\" index out of range: " + std::to_string(*index));
    return *blendModeFromIndex(static_cast<int>(*index));
}

BlendMode clampedBlendMode(const Json& map, BlendMode fallback) {
    const Json* value = member(map, "blendMode");
    if (!value) return fallback;
    const std::optional<int64_t> index = integerOf(*value);
    if (!index) {
        // An unsigned number that integerOf refused is larger than any index, so it gets a mode
        // instead of an error. A real number or a string still throws.
        if (value->is_number_unsigned()) return BlendMode::luminosity;
        typeError("blendMode", "an integer");
    }
    // Clamping also precedes the narrowing: -3 becomes 0 and 400 becomes the last index.
    return *blendModeFromIndex(static_cast<int>(std::clamp<int64_t>(*index, 0, blendModeCount - 1)));
}

BlendMode tolerantBlendMode(const Json& map, BlendMode fallback) {
    const Json* value = member(map, "blendMode");
    if (!value) return fallback;
    const std::optional<int64_t> index = integerOf(*value);
    if (!index || *index < 0 || *index >= blendModeCount) return fallback;
    return *blendModeFromIndex(static_cast<int>(*index));
}

Json blendModeJson(BlendMode mode) {
    // Stores the position in the enum, which makes the value order of BlendMode part of the saved
    // form.
    return static_cast<int>(mode);
}

}  // namespace vd::effect_json
