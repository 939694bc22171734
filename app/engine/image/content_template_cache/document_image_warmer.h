// Warming before a flatten for the pictures that are not image layers of the tree: the slot
// pictures of collages and the template pictures of content-along-path layers.
#pragma once

#include "framework/async/task.h"
#include "framework/lifetime/subscription.h"

namespace vd {

struct WarmRecord;

// Reconciles a collage's slot pictures; decodes a content-along-path layer's image template
// unless the image layer cache holds it. Anything else is left alone.
Task<void> warmDocumentImages(WarmRecord record);

// Installs that warmer for the whole process; the subscription removes it.
[[nodiscard]] Subscription installDocumentImageWarmer();

}  // namespace vd
