// A layer that draws nothing of its own: the compositor grades everything below it with the
// layer's adjustments. It keeps only what its kind uses, whatever it was given.
#pragma once

#include "layers/adjustment_layer/adjustment_kind.h"
#include "layers/base/editor_layer.h"
#include "layers/mask/layer_mask.h"

#include <optional>

namespace vd {

class AdjustmentLayer : public EditorLayerKind<AdjustmentLayer> {
  public:
    static constexpr std::string_view kind = "adjustment";

    // The bounds are forced empty at the origin, the pivot to the centre, the blending to its
    // default and the extended blend and material to none; `adjustments` is sanitised for `kind`.
    AdjustmentLayer(LayerCommon common, AdjustmentKind adjustmentKind, const ImageAdjustments& adjustments,
                    std::optional<LayerMask> mask = std::nullopt);

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;

    AdjustmentKind adjustmentKind() const { return _kind; }
    const ImageAdjustments& adjustments() const { return _adjustments; }
    const LayerMask* mask() const override { return _mask ? &*_mask : nullptr; }
    bool maskInLocalSpace() const override { return true; }

    // New adjustments are sanitised for the kind; a clear flag wins over a mask given beside it.
    std::shared_ptr<const AdjustmentLayer> copyWith(std::optional<ImageAdjustments> adjustments = std::nullopt,
                                                    std::optional<LayerMask> mask = std::nullopt,
                                                    bool clearMask = false) const;

    // The fixed base fields applied to `common`.
    static LayerCommon fixedCommon(LayerCommon common);

  private:
    LayerPtr withCommon(LayerCommon common) const override;
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    AdjustmentKind _kind;
    ImageAdjustments _adjustments;
    std::optional<LayerMask> _mask;
};

}  // namespace vd
