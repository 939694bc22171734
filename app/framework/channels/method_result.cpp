#include "framework/channels/method_result.h"

#include "framework/channels/standard_method_codec.h"
#include "framework/logging/log.h"

#include <atomic>

namespace vd {

struct MethodResult::State {
    std::string channel;
    std::string method;
    BinaryReply reply;
    std::atomic<bool> answered = false;

    // The last copy is gone: a caller left unanswered gets not implemented, never silence.
    ~State() {
        if (answered.load()) return;
        logWarning("[channels]", channel + " " + method + ": dropped without an answer; answering not implemented");
        try {
            reply({});
        } catch (...) {
            logFailure("[channels]", channel + " " + method + ": cannot send the empty reply",
                       std::current_exception());
        }
    }
};

MethodResult::MethodResult(std::string channel, std::string method, BinaryReply reply)
    : _state(std::make_shared<State>()) {
    _state->channel = std::move(channel);
    _state->method = std::move(method);
    _state->reply = std::move(reply);
}

bool MethodResult::claim(const char* answer) const {
    if (!_state->answered.exchange(true)) return true;
    logWarning("[channels]", _state->channel + " " + _state->method + ": ignored a second answer (" + answer + ")");
    return false;
}

void MethodResult::success(const EncodableValue& result) const {
    if (claim("success")) _state->reply(StandardMethodCodec::encodeSuccessEnvelope(result));
}

void MethodResult::error(const std::string& code, const std::string& message, const EncodableValue& details) const {
    if (claim("error")) _state->reply(StandardMethodCodec::encodeErrorEnvelope(code, message, details));
}

void MethodResult::notImplemented() const {
    if (claim("not implemented")) _state->reply({});
}

bool MethodResult::answered() const {
    return _state->answered.load();
}

}  // namespace vd
