#include "framework/channels/probe_answer.h"

namespace vd {

EncodableValue probeAvailable() {
    return EncodableMap{{"available", true}};
}

EncodableValue probeUnavailable(ProbeUnavailableReason reason) {
    const char* text = reason == ProbeUnavailableReason::OsVersion ? "osVersion" : "hardware";
    return EncodableMap{{"available", false}, {"reason", text}};
}

}  // namespace vd
