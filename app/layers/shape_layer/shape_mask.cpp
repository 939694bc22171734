/*
 * Paints a shape layer's outline in solid white, ignoring its own fill and stroke, and draws
 * nothing when the outline is empty.
 */
#include "layers/shape_layer/shape_mask.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "layers/shape_layer/shape_layer.h"

namespace vd {

void ShapeMask::paintAlpha(Canvas& canvas, const ShapeLayer& layer) {
    const QPainterPath outline = layer.buildPath();
    if (outline.isEmpty()) return;
    canvas.drawPath(outline, Paint::fill(0xFFFFFFFFu));
}

}  // namespace vd
