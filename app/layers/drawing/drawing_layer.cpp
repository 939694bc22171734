/*
 * Draws a layer of pen strokes and supplies its copying, comparison and hashing. Each stroke is
 * turned into a filled outline and painted in list order, inside its own canvas layer when it
 * needs compositing as a unit. Changes are made on a fresh copy, which is then handed out as
 * const.
 */
#include "layers/drawing/drawing_layer.h"

#include "framework/canvas/canvas.h"
#include "framework/values/hash_combine.h"
#include "layers/drawing/pen_stroke_outline.h"
#include "core/fill/fill_paint.h"

#include <cmath>

namespace vd {

DrawingLayer::DrawingLayer(LayerCommon common, std::vector<Stroke> strokes, LayerDeformations deformations)
    : DeformableLayerKind(std::move(common), std::move(deformations)), _strokes(std::move(strokes)) {}

namespace {

void renderStroke(Canvas& canvas, const Stroke& stroke) {
    const QPainterPath path = penStrokePath(stroke);
    if (path.isEmpty()) return;
    const QRectF box = path.boundingRect();
    // A gradient is laid out over the bounding box, so a box of 40 by 0 gives it no area to span
    // and the stroke is skipped. The negated test also catches NaN sizes, which a plain <= 0 would
    // let through.
    if (stroke.fillStyle.gradient() && !(box.width() > 0 && box.height() > 0)) return;
    canvas.drawPath(path, fillPaintOf(stroke.fillStyle, box));
}

}  // namespace

void DrawingLayer::render(Canvas& canvas, const LayerRenderContext&) const {
    for (const Stroke& stroke : _strokes) {
        // A translucent or blended stroke is composited whole, so where it crosses itself it
        // does not darken. A NaN opacity counts as full.
        const bool isolated = stroke.opacity < 1 || stroke.blendMode != BlendMode::srcOver;
        if (isolated) {
            // NaN < 1 is false, so a NaN opacity gets here only through a blend mode other than
            // srcOver.
            Paint layer = Paint::withOpacity(std::isnan(stroke.opacity) ? 1.0 : stroke.opacity);
            layer.blendMode = stroke.blendMode;
            canvas.saveLayer(std::nullopt, layer);
        }
        renderStroke(canvas, stroke);
        // Depends on the same flag as saveLayer to keep the two paired. The early returns in
        // renderStroke leave only that function, so the restore still runs.
        if (isolated) canvas.restore();
    }
}

std::shared_ptr<const DrawingLayer> DrawingLayer::copyWith(std::optional<std::vector<Stroke>> strokes,
                                                           std::optional<WarpSpec> warp,
                                                           std::optional<DistortQuad> distortQuad, bool clearWarp,
                                                           bool clearDistortQuad) const {
    auto copy = std::make_shared<DrawingLayer>(*this);
    // An empty list is a given value and removes all strokes; only nullopt keeps the present ones.
    if (strokes) copy->_strokes = std::move(*strokes);
    copy->changeDeformations(std::move(warp), std::move(distortQuad), clearWarp, clearDistortQuad);
    return copy;
}

bool DrawingLayer::equalsOwn(const EditorLayer& other) const {
    // The cast is unchecked, so the caller must already know that the other layer is a
    // DrawingLayer.
    const auto& drawing = static_cast<const DrawingLayer&>(other);
    return _strokes == drawing._strokes && deformations() == drawing.deformations();
}

size_t DrawingLayer::hashOwn() const {
    size_t h = _strokes.size();
    // Stroke order enters the hash, as it does in ==, because later strokes paint over earlier
    // ones.
    for (const Stroke& stroke : _strokes) h = hashCombine(h, stroke.hash());
    return hashCombine(h, deformations().hash());
}

}  // namespace vd
