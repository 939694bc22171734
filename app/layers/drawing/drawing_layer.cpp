#include "layers/drawing/drawing_layer.h"

#include "framework/values/hash_combine.h"

namespace vd {

DrawingLayer::DrawingLayer(LayerCommon common, std::vector<Stroke> strokes, LayerDeformations deformations)
    : EditorLayerKind(std::move(common)), _strokes(std::move(strokes)), _deformations(std::move(deformations)) {}

void DrawingLayer::render(Canvas&, const LayerRenderContext&) const {
    // Drawn by the stroke painter once it is installed; the value alone paints nothing.
}

std::shared_ptr<const DrawingLayer> DrawingLayer::copyWith(std::optional<std::vector<Stroke>> strokes,
                                                           std::optional<WarpSpec> warp,
                                                           std::optional<DistortQuad> distortQuad, bool clearWarp,
                                                           bool clearDistortQuad) const {
    auto copy = std::make_shared<DrawingLayer>(*this);
    if (strokes) copy->_strokes = std::move(*strokes);
    copy->_deformations =
        copy->_deformations.copyWith(std::move(warp), std::move(distortQuad), clearWarp, clearDistortQuad);
    return copy;
}

bool DrawingLayer::equalsOwn(const EditorLayer& other) const {
    const auto& drawing = static_cast<const DrawingLayer&>(other);
    return _strokes == drawing._strokes && _deformations == drawing._deformations;
}

size_t DrawingLayer::hashOwn() const {
    size_t h = _strokes.size();
    for (const Stroke& stroke : _strokes) h = hashCombine(h, stroke.hash());
    return hashCombine(h, _deformations.hash());
}

}  // namespace vd
