// The transparency checkerboard behind a backdrop or a picture.
#pragma once

#include "framework/canvas/canvas.h"

#include <QRectF>

#include <cstdint>
#include <memory>

namespace vd {

inline constexpr double kCheckerSquare = 16;

// 16-unit squares anchored at the rectangle's top-left corner: `first` in the top-left square
// and every square diagonal to it, `second` in the others; nothing for a rectangle without area.
// Crisp (nearest sampling) wherever the canvas does not shrink it.
void paintCheckerboard(Canvas& canvas, const QRectF& rect, uint32_t second, uint32_t first);

// The 32 x 32 tile of a colour pair: `first` in the top-left and bottom-right squares. The last
// eight pairs' tiles are kept; an older pair's tile is made again. Any thread.
std::shared_ptr<const QImage> checkerboardTile(uint32_t second, uint32_t first);

}  // namespace vd
