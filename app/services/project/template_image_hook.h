// Told of every content-along-path template the codec reads, once it is known to be an image
// layer: the template is not part of the layer tree that loaders warm, so its picture's owner
// decodes it from here.
#pragma once

#include "framework/lifetime/subscription.h"

#include <functional>

namespace vd {

class ImageLayer;

using TemplateImageRead = std::function<void(const ImageLayer& itemTemplate)>;

// One owner at a time (UI thread); the subscription removes exactly this hook.
[[nodiscard]] Subscription installTemplateImageRead(TemplateImageRead hook);

// Calls the installed hook, if any.
void notifyTemplateImageRead(const ImageLayer& itemTemplate);

}  // namespace vd
