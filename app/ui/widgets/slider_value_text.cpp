/*
 * Formats a number for display, and reads one back strictly, giving nothing unless the whole text
 * is a finite number.
 */
#include "ui/widgets/slider_value_text.h"

#include <charconv>
#include <cmath>

namespace vd {

QString formatSliderValue(double value, int decimals) {
    const QString fixed = QString::number(value, 'f', std::max(0, decimals));
    const double shown = fixed.toDouble();
    // The test is on the rounded text, not on value: 11.999 at two places reads 12.00 and shows as
    // 12, and -0.004 shows as 0 without a sign.
    if (shown == std::round(shown)) return QString::number(static_cast<long long>(std::llround(shown)));
    return fixed;
}

std::optional<double> parseWholeNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "12px" parses as 12 and is
    // refused only by the check on end.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace vd
