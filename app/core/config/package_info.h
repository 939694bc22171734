// The application's version and build number, taken once from the build's project version
// (major.minor.patch, and the fourth part as the build number). Everything that shows or sends
// the version reads it here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vd {

struct PackageInfo {
    std::string version;                 // "1.5.0"
    std::optional<int64_t> buildNumber;  // 41; none when the build gives none

    // "1.5.0+41", or the version alone without a build number.
    std::string versionWithBuild() const;

    // This build's.
    static const PackageInfo& current();
};

}  // namespace vd
