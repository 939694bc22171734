// Features that depend on a native service of the executable, and what is known of each.
#pragma once

#include <string>
#include <variant>

namespace vd {

enum class DeviceCapability { visionForeground, rawDevelop, videoExport, videoDecode, extendedImageFormats };
// Kept in step with the enum by hand: a value added above but not here is skipped by loops over
// this array.
inline constexpr DeviceCapability allDeviceCapabilities[] = {
    DeviceCapability::visionForeground, DeviceCapability::rawDevelop, DeviceCapability::videoExport,
    DeviceCapability::videoDecode, DeviceCapability::extendedImageFormats};

enum class UnsupportedReason { platform, hardware, notPorted };

struct CapabilityAvailable {
    // std::variant can be compared with == only if its alternatives can, so even this empty type
    // needs the operator; two of its values are always equal.
    bool operator==(const CapabilityAvailable&) const = default;
};
struct CapabilityNeedsUpgrade {
    // Takes part in equality, so two statuses that ask for different requirements are different.
    std::string requirement;
    bool operator==(const CapabilityNeedsUpgrade&) const = default;
};
struct CapabilityUnsupported {
    // A default-built value already reads as a platform limit, so set the reason explicitly for
    // the other two.
    UnsupportedReason reason = UnsupportedReason::platform;
    bool operator==(const CapabilityUnsupported&) const = default;
};

using CapabilityStatus = std::variant<CapabilityAvailable, CapabilityNeedsUpgrade, CapabilityUnsupported>;

std::string capabilityName(DeviceCapability capability);
const char* capabilityChannel(DeviceCapability capability);
// Recorded when the capability's channel is missing.
UnsupportedReason missingChannelReason(DeviceCapability capability);
std::string requirementText(DeviceCapability capability);
std::string unsupportedReasonName(UnsupportedReason reason);

}  // namespace vd
