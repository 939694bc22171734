/*
 * Builds the list afresh at each call from a fixed set of raster kinds; the camera kinds are
 * appended only when the flag is true, which the overload without arguments takes from
 * DeviceCapabilities.
 */
#include "engine/image/extensions/image_service.h"

#include "core/capabilities/device_capabilities.h"

namespace vd {

std::vector<std::string> ImageService::supportedExtensions() {
    return supportedExtensions(DeviceCapabilities::isAvailable(DeviceCapability::rawDevelop));
}

std::vector<std::string> ImageService::supportedExtensions(bool rawDevelop) {
    std::vector<std::string> out{"png", "jpg", "jpeg", "webp", "bmp", "gif"};
    if (rawDevelop)
        out.insert(out.end(), {"cr2", "cr3", "crw", "nef", "nrw", "arw", "sr2", "srf", "dng", "raf", "orf", "rw2",
                               "pef", "srw", "rwl"});
    return out;
}

}  // namespace vd
