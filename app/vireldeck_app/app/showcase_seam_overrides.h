// Fills what the Showcase histories read of the document sessions: which sessions are open,
// and how an edit marks the project unsaved.
#pragma once

#include "framework/providers/providers.h"

#include <vector>

namespace vd {

std::vector<Override> showcaseSeamOverrides();

}  // namespace vd
