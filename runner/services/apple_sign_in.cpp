/*
 * Serves the start method by working out the outcome at once, while the arguments are at hand, and
 * delivering it through a zero-length timer.
 */
#include "runner/services/apple_sign_in.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_table.h"

#include <QTimer>

namespace vd {

// The handler keeps this object's pointer, so the object must live as long as the channel can call
// it.
AppleSignIn::AppleSignIn(BinaryMessenger& messenger) {
    MethodChannel(messenger, channels::kAppleSignIn)
        .setMethodCallHandler(methodTable({
            {"start",
             [this](const EncodableValue& arguments, const MethodResult& result) {
                 // Answered on a later turn of the event loop, as a finished flow would be.
                 QTimer::singleShot(0, this, [result, outcome = outcomeFor(arguments)] { result.success(outcome); });
             }},
        }));
}

EncodableValue AppleSignIn::outcomeFor(const EncodableValue& arguments) {
    const std::string* nonce = MethodArguments(arguments).getString("nonce");
    return EncodableMap{{"outcome", nonce && !nonce->empty() ? "unavailable" : "failed"}};
}

}  // namespace vd
