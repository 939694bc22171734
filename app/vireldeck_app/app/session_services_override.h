// The document sessions' services in this application: the autosave, the user's watermark preset
// for new documents and the AppIcon reimagine session, and the seams the reimagine session reads
// (the active document's layers, closing the AI panel).
#pragma once

#include "framework/providers/override.h"

#include <vector>

namespace vd {

std::vector<Override> sessionServicesOverrides();

}  // namespace vd
