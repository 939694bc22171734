#include "services/filters/model/wire_number_text.h"

#include <charconv>
#include <cmath>

namespace vd {

std::string wireNumberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0) return "0";
    char buffer[64];
    // Whole numbers up to 2^53 print as integers; beyond that the shortest form already has
    // no fraction, so the general path serves both.
    if (std::trunc(value) == value && std::fabs(value) < 9007199254740992.0) {
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
        return std::string(buffer, end);
    }
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

}  // namespace vd
