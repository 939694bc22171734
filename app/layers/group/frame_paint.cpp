/*
 * Turns a frame's mask layer into an outline and an alpha, and prepares the path and paint of the
 * frame's border. Shapes and closed paths give both outline and alpha; an image gives an alpha
 * only. frameBorderStrokePath() and frameBorderPaint() must be used together, because dots depend
 * on the caps the paint sets.
 */
#include "layers/group/frame_paint.h"

#include "core/geometry/dash_path.h"
#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "layers/group/group_records.h"
#include "layers/image/image_layer.h"
#include "layers/path/path_layer.h"
#include "layers/shape_layer/shape_layer.h"
#include "layers/shape_layer/shape_mask.h"

namespace vd {
namespace {

// The kind is compared before the cast, which has no check of its own; an open path gives null and
// so masks like an unsupported layer.
const PathLayer* closedPathOf(const EditorLayer& layer) {
    if (layer.kindName() != PathLayer::kind) return nullptr;
    const auto& path = static_cast<const PathLayer&>(layer);
    return path.isFillable() ? &path : nullptr;
}

bool masksByOwnAlpha(const EditorLayer& layer) { return layer.kindName() == ImageLayer::kind; }

}  // namespace

std::optional<QPainterPath> frameMaskOutline(const EditorLayer& mask, const QTransform& toFrame) {
    if (mask.kindName() == ShapeLayer::kind) return toFrame.map(static_cast<const ShapeLayer&>(mask).buildPath());
    if (const PathLayer* path = closedPathOf(mask)) return toFrame.map(path->buildPath());
    return std::nullopt;
}

void paintFrameMaskAlpha(Canvas& canvas, const EditorLayer& mask) {
    if (mask.kindName() == ShapeLayer::kind) {
        ShapeMask::paintAlpha(canvas, static_cast<const ShapeLayer&>(mask));
    } else if (const PathLayer* path = closedPathOf(mask)) {
        canvas.drawPath(path->buildPath(), Paint::fill(0xFFFFFFFFu));
    } else if (masksByOwnAlpha(mask)) {
        // Drawn with a default context, so nothing from the enclosing paint pass reaches the
        // picture.
        mask.render(canvas, LayerRenderContext{});
    }
}

QPainterPath frameBorderStrokePath(const FrameBorder& border, const QPainterPath& outline) {
    const double w = border.width;
    switch (border.style) {
    case FrameBorderStyle::solid:
        return outline;
    case FrameBorderStyle::dashed:
        // Lengths scale with the border: a width of 3 gives dashes of 12 and gaps of 6.
        return evenDashPath(outline, 4 * w, 2 * w);
    case FrameBorderStyle::shortDashed:
        return evenDashPath(outline, 2 * w, 1.2 * w);
    case FrameBorderStyle::dotted:
        // The dash is almost a point; the round caps make it a dot about as wide as the border.
        return evenDashPath(outline, 0.01, 2 * w, true);
    }
    return outline;
}

Paint frameBorderPaint(const FrameBorder& border) {
    Paint paint = Paint::stroke(border.color, border.width);
    paint.strokeJoin = StrokeJoin::round;
    paint.strokeCap = border.style == FrameBorderStyle::dotted ? StrokeCap::round : StrokeCap::butt;
    return paint;
}

}  // namespace vd
