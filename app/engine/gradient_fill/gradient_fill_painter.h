// Installs the gradient fill layer's painter for the whole process: the ramp through the ramp
// program once it is loaded, through the canvas's gradients until then.
#pragma once

#include "framework/lifetime/subscription.h"

namespace vd {

[[nodiscard]] Subscription installGradientFillPainting();

}  // namespace vd
