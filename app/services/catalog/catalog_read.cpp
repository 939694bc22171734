/*
 * Turns single JSON values into plain C++ values, checking the type before each read so that a
 * mismatch becomes an empty result instead of an exception. The list readers apply the scalar
 * readers to each element and skip what those refuse. Record readers usually fetch a member with
 * catalogMember and pass it straight on, which works because an absent member arrives as null and
 * null is refused like any other wrong type.
 */
#include "services/catalog/catalog_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vd {
namespace {

// A fixed ASCII set, so trimming does not depend on the locale and leaves the bytes of multi-byte
// UTF-8 characters alone.
bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string trimmed(const std::string& text) {
    auto begin = text.begin();
    auto end = text.end();
    while (begin != end && isBlank(static_cast<unsigned char>(*begin))) ++begin;
    while (end != begin && isBlank(static_cast<unsigned char>(*(end - 1)))) --end;
    return {begin, end};
}

// Rounded halves away from zero and clamped to int64; the casts stay inside the range.
int64_t saturatedRound(double number) {
    const double rounded = std::round(number);
    constexpr double kEnd = 9223372036854775808.0;  // 2^63
    // The upper test includes equality because 2^63 itself does not fit in int64, whereas -2^63
    // does, so the lower test is strict. Casting a double outside the range would be undefined
    // behaviour.
    if (rounded >= kEnd) return std::numeric_limits<int64_t>::max();
    if (rounded < -kEnd) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(rounded);
}

const Json& nullJson() {
    // One static null lets catalogMember return a reference that stays valid after the call.
    static const Json null;
    return null;
}

}  // namespace

std::optional<std::string> catalogString(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    std::string text = trimmed(value.get_ref<const std::string&>());
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<int64_t> catalogInt(const Json& value) {
    // This test must come first: the library's is_number_integer is also true for unsigned
    // numbers, and reading one above the int64 maximum as int64 would not saturate.
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        return number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                                   : static_cast<int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number)) return std::nullopt;
        return saturatedRound(number);
    }
    return std::nullopt;
}

std::optional<double> catalogDouble(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

std::vector<std::string> catalogStringList(const Json& value) {
    std::vector<std::string> list;
    if (!value.is_array()) return list;
    for (const Json& element : value)
        if (std::optional<std::string> text = catalogString(element)) list.push_back(std::move(*text));
    return list;
}

std::vector<int64_t> catalogIntList(const Json& value) {
    std::vector<int64_t> list;
    if (!value.is_array()) return list;
    for (const Json& element : value)
        if (const std::optional<int64_t> number = catalogInt(element)) list.push_back(*number);
    // Sorting first puts equal numbers side by side, which unique needs. [700, 400, 699.6] is read
    // as 700, 400, 700 and ends as 400, 700.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

std::vector<const Json*> catalogMapList(const Json& value) {
    std::vector<const Json*> list;
    if (!value.is_array()) return list;
    // The element is bound by reference because its address goes into the list; the pointers last
    // only as long as the array stays alive and unchanged.
    for (const Json& element : value)
        if (element.is_object()) list.push_back(&element);
    return list;
}

std::optional<uint32_t> catalogColor(const Json& value) {
    const std::optional<std::string> text = catalogString(value);
    if (!text) return std::nullopt;
    std::string_view digits = *text;
    if (digits.starts_with('#')) digits.remove_prefix(1);
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    // Checking every digit first means the conversion below cannot stop halfway, and eight
    // hexadecimal digits at most fit in 32 bits.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    uint32_t color = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), color, 16);
    // Six digits carry no alpha, so full alpha is added: "#1a2b3c" gives 0xFF1A2B3C, while
    // "#801a2b3c" is kept as 0x801A2B3C.
    return digits.size() == 6 ? color | 0xFF000000u : color;
}

std::string catalogColorToHex(uint32_t argb) {
    // Holds the longest result: the "#", eight digits and the terminating zero.
    char text[10];
    if ((argb >> 24) == 0xFF)
        std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(argb & 0xFFFFFFu));
    else
        std::snprintf(text, sizeof text, "#%08x", static_cast<unsigned>(argb));
    return text;
}

std::vector<std::string> readTemplateRegions(const Json& value) {
    std::vector<std::string> regions;
    if (!value.is_array()) return regions;
    for (const Json& element : value) {
        if (!element.is_string()) continue;
        std::string code = trimmed(element.get_ref<const std::string&>());
        std::transform(code.begin(), code.end(), code.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Other codes are dropped silently, so [" VN ", "us", "vn"] gives a single "vn".
        if (code == "vn") regions.push_back(std::move(code));
    }
    std::sort(regions.begin(), regions.end());
    regions.erase(std::unique(regions.begin(), regions.end()), regions.end());
    return regions;
}

// The result refers into the object and must not outlive it. A member that is present but null
// cannot be told from an absent one.
const Json& catalogMember(const Json& object, const char* key) {
    if (!object.is_object()) return nullJson();
    const auto found = object.find(key);
    return found == object.end() ? nullJson() : *found;
}

}  // namespace vd
