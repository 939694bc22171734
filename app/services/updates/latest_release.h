// The newest build an update feed offers: the version shown to users and the build number.
#pragma once

#include "framework/values/hash_combine.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vd {

struct LatestRelease {
    std::string version;
    int64_t build = 0;

    bool operator==(const LatestRelease&) const = default;
    size_t hash() const { return hashCombine(std::hash<std::string>{}(version), std::hash<int64_t>{}(build)); }
    std::string toString() const { return "LatestRelease(" + version + "+" + std::to_string(build) + ")"; }
};

// The item with the strictly greatest build among the feed's items; on equal builds the earlier
// item stays. Items without a namespaced version, with a build that is not an integer, or
// without a shown version are skipped.
std::optional<LatestRelease> parseLatestRelease(const std::string& xml);

}  // namespace vd
