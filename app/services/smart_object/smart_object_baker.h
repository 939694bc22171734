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
// Starts a smart object's content bake while the other layers warm; bakeSmartObjects awaits it.
Task<void> warmSmartObjectLayer(WarmRecord record);

// The painter of smart object layers, the reach of their filters for their paint bounds, the baker
// and the layer warmer; the subscription removes them all.
[[nodiscard]] Subscription installSmartObjectPainting();

}  // namespace vd
