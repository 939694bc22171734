// Installs the device layer's painter and its export warmer for the whole process.
#pragma once

#include "framework/lifetime/subscription.h"

namespace vd {

[[nodiscard]] Subscription installDevice3DPainting();

}  // namespace vd
