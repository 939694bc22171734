// Reads the update feed directly: one line on its health, and the newest release it offers.
#pragma once

#include "framework/async/task.h"
#include "services/updates/latest_release.h"

#include <chrono>
#include <optional>
#include <string>

namespace vd {

// The first problem found, or "looks OK - ..." with the offered version and enclosure URL.
Task<std::string> diagnoseFeed(std::string url, std::chrono::milliseconds timeout = std::chrono::seconds(15));

// None on any failure, time-out or status other than 200.
Task<std::optional<LatestRelease>> fetchLatestRelease(std::string url,
                                                      std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace vd
