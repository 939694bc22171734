// The answer of a media or vision channel's `probe`: whether the service can work here.
#pragma once

#include "framework/channels/encodable_value.h"

namespace vd {

enum class ProbeUnavailableReason { OsVersion, Hardware };

// {available: true}, with no reason key.
EncodableValue probeAvailable();
// {available: false, reason: "osVersion" | "hardware"}.
EncodableValue probeUnavailable(ProbeUnavailableReason reason);

}  // namespace vd
