// Values never hold a non-finite number: copy operations refuse one.
#pragma once

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace vd {

inline double showcaseFinite(double value, const char* what) {
    if (!std::isfinite(value)) throw std::invalid_argument(std::string(what) + ": number must be finite");
    return value;
}

// The given number (checked) or the old one.
inline double showcaseOr(const std::optional<double>& given, double old, const char* what) {
    return given ? showcaseFinite(*given, what) : old;
}

}  // namespace vd
