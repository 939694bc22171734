// A named method channel over a messenger end: answers calls from the other end with a
// handler, and calls methods on the other end.
#pragma once

#include "framework/async/task.h"
#include "framework/channels/binary_messenger.h"
#include "framework/channels/method_call.h"
#include "framework/channels/method_response.h"
#include "framework/channels/method_result.h"

#include <functional>
#include <string>

namespace vd {

using MethodCallHandler = std::function<void(const MethodCall& call, const MethodResult& result)>;
using MethodResponseCallback = std::function<void(MethodResponse response)>;

class MethodChannel {
  public:
    MethodChannel(BinaryMessenger& messenger, std::string name);

    const std::string& name() const { return _name; }

    // Installs the channel's one handler; it stays for as long as the messenger lives. A call
    // whose bytes cannot be read gets the empty (not implemented) reply, as does one whose
    // handler drops its result unanswered; a handler that throws before answering answers the
    // error HANDLER_FAILED.
    void setMethodCallHandler(MethodCallHandler handler) const;

    // The response arrives on this thread's event loop; without a callback it is ignored. What
    // the callback throws is logged and goes no further.
    void invokeMethod(const std::string& method, const EncodableValue& arguments,
                      MethodResponseCallback onResponse = {}) const;
    Task<MethodResponse> invoke(std::string method, EncodableValue arguments) const;

  private:
    BinaryMessenger* _messenger;
    std::string _name;
};

}  // namespace vd
