// Smart objects made ready before a flatten: each one's content baked at its current version and
// its filtered raster made current, so that the flatten paints every smart object in one pass.
// Installed for the whole process with the smart object painter and the reach of its filters.
#pragma once

#include "framework/async/task.h"
#include "framework/lifetime/subscription.h"

#include <vector>

namespace vd {

struct WarmRecord;

// Innermost first; a source shared by several layers is baked once.
Task<void> bakeSmartObjects(std::vector<WarmRecord> smartObjects);

// The painter of smart object layers, the reach of their filters for their paint bounds and the
// baker; the subscription removes them all. The content's own layers are warmed by their owners'
// layer warmers before the baker runs: a bake started earlier would race those decodes.
[[nodiscard]] Subscription installSmartObjectPainting();

}  // namespace vd
