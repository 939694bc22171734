#include "state/library/canvas_color_sampler.h"

namespace vd {

const Provider<std::shared_ptr<CanvasColorSampler>> canvasColorSamplerProvider([](Ref&) {
    return std::shared_ptr<CanvasColorSampler>();
});

}  // namespace vd
