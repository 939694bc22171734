// A layer kind that carries LayerDeformations: it answers the warp, the puppet and the distort
// quad from them, and its copies may change the warp and the distort quad while the puppet stays.
// `class PathLayer : public DeformableLayerKind<PathLayer> { ... }`.
#pragma once

#include "layers/base/editor_layer.h"
#include "layers/base/layer_deformations.h"

#include <optional>
#include <utility>

namespace vd {

template <typename Kind>
class DeformableLayerKind : public EditorLayerKind<Kind> {
  public:
    const LayerDeformations& deformations() const { return _deformations; }
    const WarpSpec* warp() const override { return _deformations.warp ? &*_deformations.warp : nullptr; }
    const PuppetSpec* puppet() const override { return _deformations.puppet ? &*_deformations.puppet : nullptr; }
    const DistortQuad* distortQuad() const override {
        return _deformations.distortQuad ? &*_deformations.distortQuad : nullptr;
    }

  protected:
    DeformableLayerKind(LayerCommon common, LayerDeformations deformations)
        : EditorLayerKind<Kind>(std::move(common)), _deformations(std::move(deformations)) {}

    // For a copy: a clear flag wins over a value given for the same deformation.
    void changeDeformations(std::optional<WarpSpec> warp, std::optional<DistortQuad> distortQuad, bool clearWarp,
                            bool clearDistortQuad) {
        _deformations = _deformations.copyWith(std::move(warp), std::move(distortQuad), clearWarp, clearDistortQuad);
    }

  private:
    LayerDeformations _deformations;
};

}  // namespace vd
