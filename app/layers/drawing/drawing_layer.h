// A layer of freehand pen strokes, drawn first to last. Its bounds are always given by its
// maker, never derived from the strokes.
#pragma once

#include "layers/base/deformable_layer_kind.h"
#include "layers/base/layer_deformations.h"
#include "layers/stroke/stroke.h"

#include <optional>
#include <vector>

namespace vd {

class DrawingLayer : public DeformableLayerKind<DrawingLayer> {
  public:
    static constexpr std::string_view kind = "drawing";

    DrawingLayer(LayerCommon common, std::vector<Stroke> strokes, LayerDeformations deformations = {});

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;

    const std::vector<Stroke>& strokes() const { return _strokes; }

    // The shared fields, the material among them, change through copyWithCommon. Every value
    // given here is applied; a clear flag wins over a value given for the same field; the
    // bounds stay as they are when the strokes change.
    std::shared_ptr<const DrawingLayer> copyWith(std::optional<std::vector<Stroke>> strokes = std::nullopt,
                                                 std::optional<WarpSpec> warp = std::nullopt,
                                                 std::optional<DistortQuad> distortQuad = std::nullopt,
                                                 bool clearWarp = false, bool clearDistortQuad = false) const;

  private:
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    std::vector<Stroke> _strokes;
};

}  // namespace vd
