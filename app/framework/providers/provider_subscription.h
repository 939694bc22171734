// A listener registration on a provider; closing it (or destroying it) stops the callbacks.
#pragma once

#include "framework/lifetime/subscription.h"

namespace vd {

using ProviderSubscription = Subscription;

}  // namespace vd
