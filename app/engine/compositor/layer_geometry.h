// The geometry the compositor shares: a layer's 4x4 transform as a canvas matrix, the box of a
// layer's raster bounds after its transform, and rectangles snapped outwards to whole units.
#pragma once

#include <QRectF>
#include <QTransform>
#include <glm/mat4x4.hpp>

namespace vd {

class EditorLayer;

// The transform as it maps points of the plane z = 0 (with its projective row).
QTransform toQTransform(const glm::dmat4& m);
// Left >= right or top >= bottom (or not numbers).
bool isEmptyArea(const QRectF& rect);
// The box of the raster bounds' corners through the transform (z = 0, no division by w); the zero
// rectangle for empty raster bounds.
QRectF transformedAabb(const EditorLayer& layer);
// Left and top floored, right and bottom ceiled; the zero rectangle for an empty one.
QRectF snapOut(const QRectF& rect);

}  // namespace vd
