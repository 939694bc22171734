#include "layers/base/layer_deformations.h"

#include "framework/values/hash_combine.h"

namespace vd {

LayerDeformations LayerDeformations::copyWith(std::optional<WarpSpec> newWarp, std::optional<DistortQuad> newQuad,
                                              bool clearWarp, bool clearDistortQuad) const {
    LayerDeformations copy = *this;
    if (newWarp) copy.warp = std::move(newWarp);
    if (clearWarp) copy.warp.reset();
    if (newQuad) copy.distortQuad = std::move(newQuad);
    if (clearDistortQuad) copy.distortQuad.reset();
    return copy;
}

size_t LayerDeformations::hash() const {
    size_t h = warp ? warp->hash() : 4;
    h = hashCombine(h, puppet ? puppet->hash() : 5);
    return hashCombine(h, distortQuad ? distortQuad->hash() : 6);
}

}  // namespace vd
