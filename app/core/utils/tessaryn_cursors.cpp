#include "core/utils/tessaryn_cursors.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_channel.h"

#include <string>

namespace vd {

void NativeCursor::activate(BinaryMessenger& messenger) const {
    MethodChannel(messenger, channels::kCursor).invokeMethod(std::string(methodName), EncodableValue());
}

}  // namespace vd
