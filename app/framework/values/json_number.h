// Numbers in the JSON map form of values. Doubles are written as JSON doubles, so a whole value
// reads "1.0" and any other the shortest text that reads back the same; -0.0 is written as 0.0.
#pragma once

#include "framework/values/json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace vd {

// Values never hold a non-finite number, so meeting one here is a fault of the caller.
inline Json jsonDouble(double value) {
    if (!std::isfinite(value)) throw std::domain_error("jsonDouble: non-finite number");
    return Json(value == 0.0 ? 0.0 : value);
}

// The finite number a member holds (integer or floating point), else nothing.
inline std::optional<double> finiteNumber(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number)) return std::nullopt;
    return number == 0.0 ? 0.0 : number;
}

}  // namespace vd
