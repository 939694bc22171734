// How slider and numeric fields show and read numbers.
#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace vd {

// value with decimals places, shown as an integer when that text is a whole number
// (12.00 → "12", 12.50 → "12.50").
QString formatSliderValue(double value, int decimals);

// The whole text as a finite number ("1-2" and "1e999" are not numbers); surrounding spaces
// are ignored.
std::optional<double> parseWholeNumber(std::string_view text);

}  // namespace vd
