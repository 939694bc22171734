// A stored preference and the exact-conversion rule of the typed reads:
// - an int reads as a double; a double reads as an int only when it is a whole number in range;
// - a bool is never a number; an int reads as a bool when it is 0 or 1, a double never;
// - a string is never a number;
// - text from a text-only store (an INI file) has lost its type, so it reads as a bool when it
//   is "true"/"false", as a number when it is a numeral (by the rules above), and always as a
//   string and as a one-item string list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vd {

struct PreferenceText {
    std::string text;
    bool operator==(const PreferenceText&) const = default;
};

using PreferenceValue = std::variant<bool, std::int64_t, double, std::string, std::vector<std::string>, PreferenceText>;

std::optional<bool> preferenceAsBool(const PreferenceValue& value);
std::optional<std::int64_t> preferenceAsInt(const PreferenceValue& value);
std::optional<double> preferenceAsDouble(const PreferenceValue& value);
std::optional<std::string> preferenceAsString(const PreferenceValue& value);
std::optional<std::vector<std::string>> preferenceAsStringList(const PreferenceValue& value);

// The text a double is written as: the shortest form that reads back to the same value,
// always with a point or an exponent so that it is told apart from an int.
std::string preferenceDoubleText(double value);

}  // namespace vd
