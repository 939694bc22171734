/*
 * Passes file paths from the file-open channel to one callback by two routes: pushed "onOpenFile"
 * calls, and the answer to a single "getInitialFiles" request. The first start() sets up both;
 * later calls return at once.
 */
#include "services/channel_clients/file_open_service.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_channel.h"
#include "framework/channels/method_result.h"

namespace vd {

FileOpenService::FileOpenService(BinaryMessenger& messenger, std::function<void(const std::string&)> onOpenFile)
    : _messenger(messenger), _onOpenFile(std::move(onOpenFile)) {}

Task<void> FileOpenService::start() {
    if (_started) co_return;
    // Set before the await, so a second call made while the request is pending does not ask again.
    _started = true;
    MethodChannel channel(_messenger, channels::kFileOpen);
    // Installed before asking, so no path falls between the two.
    channel.setMethodCallHandler([onOpen = _onOpenFile](const MethodCall& call, const MethodResult& result) {
        // Works on its own copy of the callback, so a push does not reach into the service; the
        // loop after the await does read the member, so the service must outlive this task.
        if (call.method == "onOpenFile") {
            if (const auto* path = call.arguments.getIf<std::string>()) onOpen(*path);
        }
        result.success();
    });
    try {
        Task<MethodResponse> request = channel.invoke("getInitialFiles", EncodableValue());
        const MethodResponse response = co_await request;
        if (response.kind != MethodResponse::Kind::Success) co_return;
        const auto* list = response.result.getIf<EncodableList>();
        if (!list) co_return;
        for (const auto& item : *list) {
            const auto* path = item.getIf<std::string>();
            if (path && !path->empty()) _onOpenFile(*path);
        }
    } catch (...) {
        // No channel or a platform error: no initial files.
    }
}

}  // namespace vd
