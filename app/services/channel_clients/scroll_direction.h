// Whether the system scrolls "naturally" (content follows the fingers).
#pragma once

#include "framework/async/task.h"

namespace vd {

class BinaryMessenger;

class ScrollDirection {
  public:
    // Asks the system channel; no answer or a failure keeps the previous value.
    static Task<void> refresh(BinaryMessenger& messenger);
    static bool natural();
    static void setNatural(bool natural);
};

}  // namespace vd
