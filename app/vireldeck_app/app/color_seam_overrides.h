// The colour subsystem's fill of the picker's CMYK row seam.
#pragma once

#include "framework/providers/override.h"

namespace vd {

Override cmykFieldsOverride();

}  // namespace vd
