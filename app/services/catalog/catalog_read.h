// The tolerant readers every design catalog record uses: they take any JSON value and never
// throw, answering none (or an empty list) for what they cannot use.
#pragma once

#include "framework/values/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vd {

// A string with surrounding white space removed; none when not a string or blank.
std::optional<std::string> catalogString(const Json& value);
// An integer as given; a finite floating-point number rounded, halves away from zero. Numbers
// outside the int64 range saturate at its ends.
std::optional<int64_t> catalogInt(const Json& value);
// Any finite number.
std::optional<double> catalogDouble(const Json& value);
// The elements that pass catalogString, trimmed, in order (duplicates stay).
std::vector<std::string> catalogStringList(const Json& value);
// The elements read as by catalogInt, without duplicates, sorted ascending.
std::vector<int64_t> catalogIntList(const Json& value);
// The elements that are objects, in order (views into `value`).
std::vector<const Json*> catalogMapList(const Json& value);
// "#" (optional), then 6 hexadecimal digits (opaque) or 8 (alpha first): an ARGB colour.
std::optional<uint32_t> catalogColor(const Json& value);
// "#rrggbb" for opaque colours, "#aarrggbb" otherwise, lower case.
std::string catalogColorToHex(uint32_t argb);

// The known region codes ("vn") among the strings of a list, trimmed and lower-cased, without
// duplicates, sorted.
std::vector<std::string> readTemplateRegions(const Json& value);

// The member of an object, or null when it is absent or the value is not an object.
const Json& catalogMember(const Json& object, const char* key);

}  // namespace vd
