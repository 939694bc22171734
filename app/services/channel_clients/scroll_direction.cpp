/*
 * Keeps one process-wide scrolling flag, which refresh() updates from the system channel and
 * callers read or set directly.
 */
#include "services/channel_clients/scroll_direction.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_channel.h"

namespace vd {

namespace {
// Also the answer before the first successful refresh().
bool naturalScrolling = false;
}

bool ScrollDirection::natural() {
    return naturalScrolling;
}
void ScrollDirection::setNatural(bool natural) {
    naturalScrolling = natural;
}

Task<void> ScrollDirection::refresh(BinaryMessenger& messenger) {
    try {
        MethodChannel channel(messenger, channels::kSystem);
        Task<MethodResponse> request = channel.invoke("naturalScrolling", EncodableValue());
        const MethodResponse response = co_await request;
        if (response.kind != MethodResponse::Kind::Success) co_return;
        // An answer that is not a boolean also leaves the flag as it was.
        if (const auto* value = response.result.getIf<bool>()) naturalScrolling = *value;
    } catch (...) {
        // The previous value stays.
    }
}

}  // namespace vd
