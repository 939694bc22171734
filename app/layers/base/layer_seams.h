// The parts of a layer that later subsystems define: its effects, its material, a smart
// object's surface mesh and a layer's text wrap. The base needs only what is declared here.
#pragma once

#include <QRectF>

#include <cstddef>
#include <memory>
#include <vector>

namespace vd {

// One layer effect (a shadow, a glow, a stroke ...).
class LayerEffect {
  public:
    virtual ~LayerEffect() = default;
    virtual bool isEnabled() const = 0;
    // How far the effect paints outside the body, for a body of this height and width.
    virtual double outwardReach(double height, double width) const = 0;
    virtual bool equals(const LayerEffect& other) const = 0;
    virtual size_t hash() const = 0;
};

class LayerMaterial {
  public:
    virtual ~LayerMaterial() = default;
    virtual bool equals(const LayerMaterial& other) const = 0;
    virtual size_t hash() const = 0;
};

class SurfaceMesh {
  public:
    virtual ~SurfaceMesh() = default;
    // The bounding box of the mesh's points, in the layer's local coordinates.
    virtual QRectF envelope() const = 0;
    virtual bool equals(const SurfaceMesh& other) const = 0;
    virtual size_t hash() const = 0;
};

class TextWrap {
  public:
    virtual ~TextWrap() = default;
    virtual bool equals(const TextWrap& other) const = 0;
    virtual size_t hash() const = 0;
};

using LayerEffectPtr = std::shared_ptr<const LayerEffect>;
using LayerMaterialPtr = std::shared_ptr<const LayerMaterial>;
using SurfaceMeshPtr = std::shared_ptr<const SurfaceMesh>;
using TextWrapPtr = std::shared_ptr<const TextWrap>;

// The largest outward reach of the enabled effects; 0 when none is enabled.
double effectOutwardReach(const std::vector<LayerEffectPtr>& effects, double height, double width);

// Equality of shared values: the same object, or both present and equal by value.
template <typename T>
bool sameShared(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
    if (a == b) return true;
    return a && b && a->equals(*b);
}

}  // namespace vd
