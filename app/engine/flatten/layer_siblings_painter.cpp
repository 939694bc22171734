/*
 * Passes sibling layers on to one process-wide painter function, and draws the document background
 * itself as a flat colour or a gradient shader.
 */
#include "engine/flatten/layer_siblings_painter.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"

namespace vd {
namespace {

LayerSiblingsPainter& installedSiblingsPainter() {
    static LayerSiblingsPainter painter;
    return painter;
}

}  // namespace

void installLayerSiblingsPainter(LayerSiblingsPainter painter) {
    installedSiblingsPainter() = std::move(painter);
}

void paintLayerSiblings(Canvas& canvas, const std::vector<LayerPtr>& layers, const LayerPaintPass& pass) {
    const LayerSiblingsPainter& painter = installedSiblingsPainter();
    if (painter) painter(canvas, layers, pass);
}

void paintDocumentBackground(Canvas& canvas, const QRectF& rect, const FillStyle& fill) {
    if (const SolidFill* solid = fill.solid()) {
        canvas.drawRect(rect, Paint::fill(solid->color));
        return;
    }
    const GradientFill* gradient = fill.gradient();
    // A fill that is neither solid nor a gradient, or a gradient without stops, leaves the canvas
    // as it was.
    if (!gradient || gradient->stops.empty()) return;
    Paint paint;
    // The shader is built from rect, so the same fill stretches with the area painted.
    paint.shader = gradient->toPlatformGradient(rect);
    canvas.drawRect(rect, paint);
}

}  // namespace vd
