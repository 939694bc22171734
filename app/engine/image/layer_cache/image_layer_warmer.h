// Warming before a flatten: every picture layer's decode (an animated one's poster) is in the
// image layer cache before painting starts, so the flatten draws them in one pass.
#pragma once

#include "framework/async/task.h"
#include "framework/lifetime/subscription.h"

namespace vd {

class AnimatedImageLayer;
struct WarmRecord;

// Waits for the poster's decode unless the cache already holds it.
Task<void> warmAnimatedPoster(const AnimatedImageLayer& layer);
// Loads the layer's material textures and, for a picture layer, decodes its picture (an animated
// one's poster) and its grade's tables; anything that cannot be had is logged and left out.
Task<void> warmImageLayer(WarmRecord record);

// Installs the painter of picture layers and their export warmer for the whole process; the
// subscription removes both.
[[nodiscard]] Subscription installImageLayerPainting();

}  // namespace vd
