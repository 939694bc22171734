// A shape layer's outline as an opaque alpha mask (a frame's mask shape).
#pragma once

namespace vd {

class Canvas;
class ShapeLayer;

struct ShapeMask {
    // Fills the outline with opaque white on a canvas set to the layer's transform; fill,
    // stroke, opacity and effects play no part. Nothing for empty bounds.
    static void paintAlpha(Canvas& canvas, const ShapeLayer& layer);
};

}  // namespace vd
