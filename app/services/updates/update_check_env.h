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

    // The running build, the feed's newest release and a check by the user.
    static UpdateCheckEnv live();
};

}  // namespace vd
