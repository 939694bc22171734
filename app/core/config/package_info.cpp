/*
 * Builds the version record from two build macros on first use and formats it for display.
 */
#include "core/config/package_info.h"

namespace vd {

std::string PackageInfo::versionWithBuild() const {
    return buildNumber ? version + "+" + std::to_string(*buildNumber) : version;
}

const PackageInfo& PackageInfo::current() {
    static const PackageInfo info = [] {
        PackageInfo built;
        built.version = VD_PACKAGE_VERSION;
        const std::string build = VD_PACKAGE_BUILD;
        // An empty macro leaves the number unset; text that doesn't start with a number makes
        // stoll throw.
        if (!build.empty()) built.buildNumber = std::stoll(build);
        return built;
    }();
    return info;
}

}  // namespace vd
