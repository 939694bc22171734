// The transparency checkerboard behind a backdrop or a picture.
#pragma once

#include "framework/canvas/canvas.h"

#include <QRectF>

#include <cstdint>

namespace vd {

inline constexpr double kCheckerSquare = 16;

// 16-unit squares anchored at the rectangle's top-left corner: `first` in the top-left square
// and every square diagonal to it, `second` in the others; nothing for a rectangle without area.
void paintCheckerboard(Canvas& canvas, const QRectF& rect, uint32_t second, uint32_t first);

}  // namespace vd
