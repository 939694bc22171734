#include "services/export/state/image_format_support.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_channel.h"

namespace vd {

Task<std::set<std::string>> ImageFormatSupport::warmUp(BinaryMessenger& messenger) {
    std::set<std::string> types;
    Task<MethodResponse> call = MethodChannel(messenger, channels::kImageEncoder).invoke("writableTypes", {});
    const MethodResponse response = co_await call;
    if (response.kind != MethodResponse::Kind::Success) co_return types;
    if (const EncodableList* list = asList(response.result)) {
        for (const EncodableValue& value : *list) {
            if (const std::string* type = asString(value)) types.insert(*type);
        }
    }
    co_return types;
}

}  // namespace vd
