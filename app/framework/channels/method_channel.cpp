#include "framework/channels/method_channel.h"

#include "framework/channels/codec_error.h"
#include "framework/channels/standard_method_codec.h"
#include "framework/logging/log.h"

#include <coroutine>
#include <memory>
#include <optional>

namespace vd {

namespace {

struct PendingResponse {
    std::optional<MethodResponse> response;
    std::coroutine_handle<> waiting;

    void complete(MethodResponse value) {
        response = std::move(value);
        if (waiting) std::exchange(waiting, {}).resume();
    }
};

struct ResponseAwaiter {
    std::shared_ptr<PendingResponse> pending;

    bool await_ready() const noexcept { return pending->response.has_value(); }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept { pending->waiting = awaiting; }
    MethodResponse await_resume() { return std::move(*pending->response); }
};

constexpr auto kTag = "[channels]";

void answerFailure(const MethodResult& result, const std::string& message) {
    if (!result.answered()) result.error("HANDLER_FAILED", message);
}

// Runs on the receiving end's event loop, so nothing a handler throws may leave it.
void callHandler(const MethodCallHandler& handler, const std::string& channel, std::vector<uint8_t> message,
                 BinaryReply reply) {
    MethodCall call;
    try {
        call = StandardMethodCodec::decodeMethodCall(message);
    } catch (const CodecError& error) {
        logFailure(kTag, channel + ": unreadable method call", error);
        reply({});
        return;
    }
    const MethodResult result(channel, call.method, std::move(reply));
    try {
        handler(call, result);
    } catch (const std::exception& error) {
        logFailure(kTag, channel + " " + call.method + " failed", error);
        answerFailure(result, error.what());
    } catch (...) {
        logFailure(kTag, channel + " " + call.method + " failed", std::current_exception());
        answerFailure(result, "unknown error");
    }
}

MethodResponse decodeResponse(const std::vector<uint8_t>& bytes, const std::string& channel,
                              const std::string& method) {
    try {
        return StandardMethodCodec::decodeEnvelope(bytes);
    } catch (const CodecError& error) {
        logFailure(kTag, channel + " " + method + ": unreadable reply", error);
        return MethodResponse::error("INVALID_REPLY", std::string(error.what()));
    }
}

}  // namespace

MethodChannel::MethodChannel(BinaryMessenger& messenger, std::string name)
    : _messenger(&messenger), _name(std::move(name)) {}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const {
    _messenger->setMessageHandler(
        _name, [handler = std::move(handler), channel = _name](std::vector<uint8_t> message, BinaryReply reply) {
            callHandler(handler, channel, std::move(message), std::move(reply));
        });
}

void MethodChannel::invokeMethod(const std::string& method, const EncodableValue& arguments,
                                 MethodResponseCallback onResponse) const {
    BinaryReply reply;
    if (onResponse) {
        // Runs on the sending end's event loop, so nothing the callback throws may leave it.
        reply = [onResponse = std::move(onResponse), channel = _name, method](std::vector<uint8_t> bytes) {
            try {
                onResponse(decodeResponse(bytes, channel, method));
            } catch (...) {
                logFailure(kTag, channel + " " + method + ": handling the response failed", std::current_exception());
            }
        };
    }
    _messenger->send(_name, StandardMethodCodec::encodeMethodCall({method, arguments}), std::move(reply));
}

Task<MethodResponse> MethodChannel::invoke(std::string method, EncodableValue arguments) const {
    auto pending = std::make_shared<PendingResponse>();
    invokeMethod(method, arguments, [pending](MethodResponse response) { pending->complete(std::move(response)); });
    // A named awaiter: GCC 12 releases a temporary one inside co_return co_await twice.
    ResponseAwaiter awaiter{pending};
    MethodResponse response = co_await awaiter;
    co_return response;
}

}  // namespace vd
