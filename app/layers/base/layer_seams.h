// The parts of a layer that later subsystems define: how far its effects paint beyond the
// body and a smart object's surface mesh. The base needs only what is declared here.
#pragma once

#include "layers/effects/layer_effect.h"

#include <QRectF>

#include <cstddef>
#include <memory>
#include <vector>

namespace vd {

class SurfaceMesh {
  public:
    virtual ~SurfaceMesh() = default;
    // The bounding box of the mesh's points, in the layer's local coordinates.
    virtual QRectF envelope() const = 0;
    virtual bool equals(const SurfaceMesh& other) const = 0;
    virtual size_t hash() const = 0;
};

using SurfaceMeshPtr = std::shared_ptr<const SurfaceMesh>;

// How far the enabled effects of one list paint beyond a body of this height and width. The
// reach of some effects depends on the others of the list (an extrude grows with the strokes),
// so it is asked of the whole list. Installed by the effects renderer; until then 0.
using EffectReachProvider = double (*)(const std::vector<LayerEffect>& effects, double height, double width);
void setEffectReachProvider(EffectReachProvider provider);

// The provider's answer, or 0 when none is installed or it answers a negative or non-finite value.
double effectOutwardReach(const std::vector<LayerEffect>& effects, double height, double width);

// Equality of shared values: the same object, or both present and equal by value.
template <typename T>
bool sameShared(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
    if (a == b) return true;
    return a && b && a->equals(*b);
}

}  // namespace vd
