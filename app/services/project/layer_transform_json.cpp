#include "services/project/layer_transform_json.h"

#include "framework/logging/log.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <mutex>

namespace vd {
namespace {

std::mutex reporterMutex;
MalformedTransformReporter reporter;
std::atomic<bool> reported{false};

void reportMalformed(const Json& list) {
    MalformedTransformError error;
    if (list.is_array()) {
        error.entries = static_cast<int64_t>(list.size());
        for (const Json& entry : list) {
            if (!entry.is_number())
                ++error.nonNumeric;
            else if (!std::isfinite(entry.get<double>()))
                ++error.nonFinite;
        }
    }
    MalformedTransformReporter target;
    {
        const std::lock_guard lock(reporterMutex);
        if (!reporter || reported.exchange(true)) return;
        target = reporter;
    }
    target(error);
}

}  // namespace

std::string MalformedTransformError::toString() const {
    return "MalformedTransformError: " + std::to_string(entries) + " entries, " + std::to_string(nonFinite) +
           " non-finite, " + std::to_string(nonNumeric) + " non-numeric";
}

void setMalformedTransformReporter(MalformedTransformReporter newReporter) {
    const std::lock_guard lock(reporterMutex);
    reporter = std::move(newReporter);
}

bool malformedTransformReported() {
    return reported.load();
}

void resetMalformedTransformReportForTesting() {
    reported.store(false);
}

Json matrix4ToList(const glm::dmat4& matrix) {
    Json list = Json::array();
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) list.push_back(jsonDouble(matrix[column][row]));
    return list;
}

glm::dmat4 matrix4FromList(const Json& list) {
    if (list.is_array() && list.size() == 16) {
        glm::dmat4 matrix(1.0);
        bool usable = true;
        for (size_t i = 0; i < 16 && usable; ++i) {
            const std::optional<double> number = finiteNumber(list[i]);
            usable = number.has_value();
            if (usable) matrix[static_cast<int>(i / 4)][static_cast<int>(i % 4)] = *number == 0.0 ? 0.0 : *number;
        }
        if (usable) return matrix;
    }
    const size_t entries = list.is_array() ? list.size() : 0;
    logWarning("layer_serialization", "malformed transform (" + std::to_string(entries) + " entries) - using identity");
    reportMalformed(list);
    return glm::dmat4(1.0);
}

}  // namespace vd
