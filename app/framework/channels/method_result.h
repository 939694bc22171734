// The answer slot a channel handler gets with each call. Copies share the slot; the first
// answer is sent (from any thread; it reaches the caller on the UI thread) and any later one
// is dropped with a log line. When the last copy goes away unanswered, the caller gets the
// empty (not implemented) reply.
#pragma once

#include "framework/channels/binary_messenger.h"
#include "framework/channels/encodable_value.h"

#include <memory>
#include <string>

namespace vd {

class MethodResult {
  public:
    MethodResult(std::string channel, std::string method, BinaryReply reply);

    void success(const EncodableValue& result = {}) const;
    void error(const std::string& code, const std::string& message, const EncodableValue& details = {}) const;
    void notImplemented() const;

    bool answered() const;

  private:
    struct State;

    // False, after logging, when the call has been answered before.
    bool claim(const char* answer) const;

    std::shared_ptr<State> _state;
};

}  // namespace vd
