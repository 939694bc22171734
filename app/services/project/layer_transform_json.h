// The 4×4 layer transform as a JSON list of 16 numbers, column by column. An unusable list
// reads as the identity with a log line and, once per process, a report.
#pragma once

#include "framework/values/json.h"

#include <glm/mat4x4.hpp>

#include <functional>
#include <string>

namespace vd {

struct MalformedTransformError {
    int64_t entries = 0;
    int64_t nonFinite = 0;
    int64_t nonNumeric = 0;
    // "MalformedTransformError: <entries> entries, <nonFinite> non-finite, <nonNumeric> non-numeric".
    std::string toString() const;
};

// Set at start-up to forward the first malformed transform to error tracking; unset by default.
using MalformedTransformReporter = std::function<void(const MalformedTransformError&)>;
void setMalformedTransformReporter(MalformedTransformReporter reporter);
// Whether a report was made in this process.
bool malformedTransformReported();
// For tests: forgets that a report was made.
void resetMalformedTransformReportForTesting();

Json matrix4ToList(const glm::dmat4& matrix);
// `list` is any JSON value: a usable one has exactly 16 finite numbers.
glm::dmat4 matrix4FromList(const Json& list);

}  // namespace vd
