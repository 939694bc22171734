/*
 * Compares the package's name with the edition compiled in and words the start-up error when they
 * differ.
 */
#include "core/config/edition_bundle_mismatch.h"

namespace vd {
namespace {

// The build option that defines the compile-time edition constant.
constexpr std::string_view kEditionBuildOption = "-DTESSARYN_EDITION=vireldeck";

}  // namespace

std::optional<std::string> editionBundleMismatch(std::string_view applicationName) {
    // The match is exact, including case: "Vireldeck" passes, while "vireldeck" gets the message.
    if (applicationName == kEditionName) return std::nullopt;
    std::string message = "This ";
    message += applicationName;
    message += " bundle was built for the ";
    message += kEditionName;
    message += " edition - build it with ";
    message += kEditionBuildOption;
    message += " matching its flavor.";
    return message;
}

}  // namespace vd
