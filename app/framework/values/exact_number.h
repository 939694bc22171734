// Conversions between the number kinds that refuse to lose anything.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace vd {

// The int64 a double holds exactly: finite, whole and inside the int64 range, else nothing.
// 2^63 is exactly representable; every whole double below it in magnitude fits.
inline std::optional<int64_t> exactInt64(double value) {
    constexpr double kInt64End = 9223372036854775808.0;
    if (!std::isfinite(value) || std::trunc(value) != value || value < -kInt64End || value >= kInt64End)
        return std::nullopt;
    return static_cast<int64_t>(value);
}

// The double an int64 converts to without rounding, else nothing.
inline std::optional<double> exactDouble(int64_t value) {
    constexpr double kInt64End = 9223372036854775808.0;
    const double converted = static_cast<double>(value);
    if (converted >= kInt64End || static_cast<int64_t>(converted) != value) return std::nullopt;
    return converted;
}

}  // namespace vd
