// Sub-pixel jitter for export frames drawn from several captures: the offsets, in pixels, at which
// the frame is drawn, and the clip-space shift that moves the projection by one of them.
#pragma once

#include <QPointF>
#include <QSize>

#include <glm/mat4x4.hpp>

#include <vector>

namespace vd {

// Eight offsets when the long edge is at most 1920 pixels, four above it: fewer captures keep a
// large frame's cost in bounds. Each lies inside the pixel (|x|, |y| < 0.5), in capture order.
std::vector<QPointF> showcaseJitterOffsets(QSize size);

// The matrix T that, applied as T × projection, moves the picture by offset pixels (x to the right,
// y up) in a frame of size pixels: a clip-space translation of (2x ÷ width, 2y ÷ height, 0).
glm::dmat4 showcaseJitterTranslation(QPointF offset, QSize size);

}  // namespace vd
