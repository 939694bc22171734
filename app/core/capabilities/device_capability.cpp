/*
 * Translates capabilities and unsupported reasons into fixed names, channel names and requirement
 * texts. The functions are plain lookups that keep no state, so they can be called in any order.
 * The switches have no default case, which lets a compiler that checks enum switches point out a
 * newly added value; a value outside the enum reaches the return after the switch.
 */
#include "core/capabilities/device_capability.h"

#include "framework/channels/channel_names.h"

namespace vd {

std::string capabilityName(DeviceCapability capability) {
    switch (capability) {
        case DeviceCapability::visionForeground:
            return "visionForeground";
        case DeviceCapability::rawDevelop:
            return "rawDevelop";
        case DeviceCapability::videoExport:
            return "videoExport";
        case DeviceCapability::videoDecode:
            return "videoDecode";
        case DeviceCapability::extendedImageFormats:
            return "extendedImageFormats";
    }
    return "unknown";
}

// The channel is named for the service behind it, not for the capability: extendedImageFormats is
// answered by the image encoder channel. The fallback is an empty string rather than null.
const char* capabilityChannel(DeviceCapability capability) {
    switch (capability) {
        case DeviceCapability::visionForeground:
            return channels::kAiBackgroundRemoval;
        case DeviceCapability::rawDevelop:
            return channels::kRawDecoder;
        case DeviceCapability::videoExport:
            return channels::kVideoEncoder;
        case DeviceCapability::videoDecode:
            return channels::kVideoDecoder;
        case DeviceCapability::extendedImageFormats:
            return channels::kImageEncoder;
    }
    return "";
}

// The foreground feature is the one whose absence is put down to the platform; for the other four
// a missing channel means notPorted.
UnsupportedReason missingChannelReason(DeviceCapability capability) {
    return capability == DeviceCapability::visionForeground ? UnsupportedReason::platform
                                                            : UnsupportedReason::notPorted;
}

std::string requirementText(DeviceCapability capability) {
    return capability == DeviceCapability::visionForeground ? "Requires macOS 14" : "Requires a newer OS";
}

std::string unsupportedReasonName(UnsupportedReason reason) {
    switch (reason) {
        case UnsupportedReason::platform:
            return "platform";
        case UnsupportedReason::hardware:
            return "hardware";
        case UnsupportedReason::notPorted:
            return "notPorted";
    }
    // Same value as the default of CapabilityUnsupported::reason.
    return "platform";
}

}  // namespace vd
