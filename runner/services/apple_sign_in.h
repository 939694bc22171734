// com.tessaryn/applesignin: the account sign-in flow with an Apple ID. This system has no such
// flow, so a usable request ends as "unavailable".
#pragma once

#include "framework/channels/encodable_value.h"

#include <QObject>

namespace vd {

class BinaryMessenger;

class AppleSignIn : public QObject {
  public:
    explicit AppleSignIn(BinaryMessenger& messenger);

    // The outcome of start's arguments: {"outcome":"failed"} without a non-empty text nonce,
    // else {"outcome":"unavailable"}.
    static EncodableValue outcomeFor(const EncodableValue& arguments);
};

}  // namespace vd
