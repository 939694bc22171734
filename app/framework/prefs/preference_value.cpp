/*
 * Converts a stored variant to the type a read asks for, giving nullopt when the alternative held
 * does not fit. Typed alternatives are matched directly, while PreferenceText is parsed with
 * std::from_chars, which ignores the locale. preferenceDoubleText goes the other way, turning a
 * double into text for stores that keep no types.
 */
#include "framework/prefs/preference_value.h"

#include "framework/values/exact_number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vd {

namespace {

std::optional<std::int64_t> parseInt(const std::string& text) {
    std::int64_t result = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, result);
    // The whole text must be consumed: "12abc" stops at the a and gives nullopt. from_chars also
    // refuses leading spaces and a plus sign, and reports a numeral beyond int64 as an error.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return result;
}

std::optional<double> parseDouble(const std::string& text) {
    double result = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, result);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return result;
}

std::optional<std::int64_t> wholeNumber(double value) {
    return exactInt64(value);
}

}  // namespace

std::optional<bool> preferenceAsBool(const PreferenceValue& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return *flag;
    if (const auto* text = std::get_if<PreferenceText>(&value)) {
        if (text->text == "true") return true;
        if (text->text == "false") return false;
    }
    // An integer counts when it is 0 or 1; a double is never a bool.
    std::optional<std::int64_t> whole;
    if (const auto* number = std::get_if<std::int64_t>(&value))
        whole = *number;
    else if (const auto* text = std::get_if<PreferenceText>(&value))
        whole = parseInt(text->text);
    // An empty optional equals neither number, so unparsed text and other alternatives fall
    // through to nullopt, as does 2. The text "1" reads as true.
    if (whole == 0 || whole == 1) return *whole == 1;
    return std::nullopt;
}

std::optional<std::int64_t> preferenceAsInt(const PreferenceValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
    if (const double* number = std::get_if<double>(&value)) return wholeNumber(*number);
    if (const auto* text = std::get_if<PreferenceText>(&value)) {
        // Tried before the double, which has 53 bits of precision: "9007199254740993" would
        // otherwise come back as 9007199254740992. Text such as "3.0" or "1e3" stops short here
        // and goes on to the double.
        if (auto exact = parseInt(text->text)) return exact;
        if (auto number = parseDouble(text->text)) return wholeNumber(*number);
    }
    return std::nullopt;
}

std::optional<double> preferenceAsDouble(const PreferenceValue& value) {
    if (const double* number = std::get_if<double>(&value)) return *number;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return static_cast<double>(*number);
    if (const auto* text = std::get_if<PreferenceText>(&value)) return parseDouble(text->text);
    return std::nullopt;
}

std::optional<std::string> preferenceAsString(const PreferenceValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* text = std::get_if<PreferenceText>(&value)) return text->text;
    return std::nullopt;
}

std::optional<std::vector<std::string>> preferenceAsStringList(const PreferenceValue& value) {
    if (const auto* list = std::get_if<std::vector<std::string>>(&value)) return *list;
    if (const auto* text = std::get_if<PreferenceText>(&value)) return std::vector<std::string>{text->text};
    return std::nullopt;
}

std::string preferenceDoubleText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[64];
    auto [stop, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, stop);
    // to_chars writes 3.0 as "3", which looks like an int, so it becomes "3.0"; "0.5" and "1e+20"
    // already carry a mark.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

}  // namespace vd
