#include "vireldeck_app/app/vector_frame_seams.h"

#include "engine/compositor/compositor_seams.h"
#include "engine/compositor/layer_geometry.h"
#include "framework/canvas/canvas.h"
#include "layers/group/frame_paint.h"
#include "layers/group/group_layer.h"

namespace vd {

void installVectorFrameSeams() {
    CompositorSeams seams = CompositorSeams::current();
    seams.paintFrameMaskAlpha = [](Canvas& canvas, const EditorLayer& shape, QSizeF) {
        paintFrameMaskAlpha(canvas, shape);
    };
    seams.paintFrameBorder = [](Canvas& canvas, const GroupLayer& frame, const EditorLayer& shape) {
        const std::optional<QPainterPath> outline = frameMaskOutline(shape, toQTransform(shape.common().transform));
        if (!outline || !frame.fields().frameBorder) return;
        const FrameBorder& border = *frame.fields().frameBorder;
        canvas.drawPath(frameBorderStrokePath(border, *outline), frameBorderPaint(border));
    };
    CompositorSeams::install(std::move(seams));
}

}  // namespace vd
