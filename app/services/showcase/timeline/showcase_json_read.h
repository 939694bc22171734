// Forgiving readers of the members of timeline JSON: each answers a value or nothing and never
// throws, so a reader can fall back to its default.
#pragma once

#include "framework/values/json.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd::showcase_json {

// The member `key` of `object`, or nullptr when `object` is no object or lacks it.
const Json* member(const Json& object, std::string_view key);

// A finite JSON number.
std::optional<double> real(const Json* value);
// A finite number, else `fallback`, then clamped into lo..hi.
double real(const Json& object, std::string_view key, double fallback);
double clampedReal(const Json& object, std::string_view key, double fallback, double lo, double hi);

// A finite number rounded to the nearest integer, halves away from zero, held inside the int64
// range; JSON integers are taken exactly.
std::optional<int64_t> roundedInteger(const Json* value);

// A JSON integer (no fraction, no exponent) within 0..2^32-1, as a 32-bit ARGB colour.
std::optional<uint32_t> argb(const Json* value);

// "#RRGGBB" text (the first "#" anywhere is removed; exactly six hex digits remain), opaque.
std::optional<uint32_t> colourText(const Json* value);

// An array of exactly three finite numbers.
std::optional<glm::dvec3> vector(const Json* value);

// Any text; a non-empty text.
std::optional<std::string> text(const Json* value);
std::optional<std::string> nonEmptyText(const Json* value);

}  // namespace vd::showcase_json
