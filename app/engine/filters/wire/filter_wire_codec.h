// The JSON wire form of a filter's values, as stored smart-filter entries keep them. Reading
// never trusts the map: every key must be a parameter, every value must have its parameter's
// form and range, a parameter that does not apply may not be given, and the filter's
// cross-check must pass. The first problem is answered as one sentence for the user.
#pragma once

#include "framework/values/json.h"
#include "engine/filters/model/filter_spec.h"
#include "engine/filters/model/filter_values.h"
#include "engine/filters/wire/filter_map_presence.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vd {

struct WireOk {
    FilterValues values;
};

struct WireError {
    std::string message;
};

using WireResult = std::variant<WireOk, WireError>;

// Each visible parameter's key and the wire form of its value, in declaration order; a key
// without a value is written as null, parameters that do not apply are left out.
Json valuesToWire(const FilterSpec& spec, const FilterValues& values);

// The decoded values, or the first problem. Never throws for any JSON value. holds answers
// whether the map store has a displacement map under a digest.
WireResult valuesFromWire(const FilterSpec& spec, const Json& json,
                          const FilterMapHolds& holds = FilterMapPresence::installed());

// The first problem of a kernel (whole numbers, row by row) under key, or nothing.
std::optional<std::string> kernelProblem(const KernelParam& param, const std::string& key,
                                         const std::vector<double>& cells);
// The first problem of a curve's (y, offset) points under key, or nothing.
std::optional<std::string> curveProblem(const CurveParam& param, const std::string& key,
                                        const std::vector<CurvePoint>& points);

}  // namespace vd
