// Tells the executable whether a text field has keyboard focus, so its key filters leave
// typing alone. One message per change of the value.
#pragma once

#include <optional>

namespace vd {

class BinaryMessenger;

class KeyboardFocusReporter {
  public:
    // Once: follows every focus change and reports the current value.
    static void start(BinaryMessenger& messenger);
    static void sync();
    // Forgets the messenger and the last value (tests).
    static void reset();
};

}  // namespace vd
