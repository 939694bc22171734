// Something that tells its listeners when it changed; the listener asks it for what changed.
#pragma once

#include "framework/lifetime/subscription.h"

#include <functional>

namespace vd {

class Listenable {
  public:
    virtual ~Listenable() = default;

    // Calls listener after each change until the subscription closes or this object ends.
    [[nodiscard]] virtual Subscription addListener(std::function<void()> listener) = 0;
};

}  // namespace vd
