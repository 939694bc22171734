// What the canvas does when a colour pick is armed: prepares the flattened picture it samples
// from. The compositing layer supplies it; without one nothing is sampled.
#pragma once

#include "framework/providers/providers.h"

#include <memory>

namespace vd {

class CanvasColorSampler {
  public:
    virtual ~CanvasColorSampler() = default;
    virtual void refreshComposite() = 0;
};

extern const Provider<std::shared_ptr<CanvasColorSampler>> canvasColorSamplerProvider;

}  // namespace vd
