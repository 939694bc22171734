// What the update state holders ask of the update checks, so tests can give other answers.
#pragma once

#include "framework/async/task.h"
#include "services/updates/latest_release.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace vd {

struct UpdateCheckEnv {
    std::function<std::optional<int64_t>()> installedBuild;
    std::function<Task<std::optional<LatestRelease>>()> latestRelease;
    std::function<void()> check;

    // The running build (the part of the application version after "+"), the feed's newest
    // release and a check by the user.
    static UpdateCheckEnv live();
};

// The build number of an application version text "1.5.0+41"; none when it is not an integer.
std::optional<int64_t> buildNumberOf(const std::string& applicationVersion);

}  // namespace vd
