// What the executable's native services can do on this machine, probed once at start-up and
// kept for the run; before an answer arrives a prediction stands in. UI thread only.
#pragma once

#include "core/capabilities/device_capability.h"
#include "framework/async/task.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace vd {

class BinaryMessenger;
class PreferenceStore;

class DeviceCapabilities {
  public:
    static constexpr std::chrono::seconds probeLimit{15};

    // Set once at start-up before warmUp: where probes go, where the vision answer is cached,
    // and the operating system's version text (QSysInfo when empty).
    static void configure(BinaryMessenger* messenger, std::shared_ptr<PreferenceStore> preferences,
                          std::string osVersionText = {}, std::chrono::milliseconds limit = probeLimit);

    // Probes the five capabilities one after another and records the answers.
    static Task<void> warmUp();
    static CapabilityStatus statusOf(DeviceCapability capability);
    static bool isAvailable(DeviceCapability capability);
    static int macOsMajorVersion();

    // The vision cache key; the version text is percent-encoded, since "/" would split the key
    // into preference groups.
    static std::string visionCacheKey();
    static CapabilityStatus prediction(DeviceCapability capability);
    // Forgets the recorded answers (tests).
    static void reset();

  private:
    static Task<std::optional<CapabilityStatus>> probe(DeviceCapability capability);
    static Task<std::optional<CapabilityStatus>> probeVision();
};

}  // namespace vd
