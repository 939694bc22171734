// Draws the end decoration of a line or an open path.
#pragma once

#include "layers/stroke/arrow_cap.h"

#include <QPointF>

#include <cstdint>

namespace vd {

class Canvas;

struct ArrowCapSpec {
    ArrowCap cap = ArrowCap::none;
    double length = 16;  // along the line
    double width = 16;   // across it (triangle and open V only)
};

// Draws `spec` at `tip` in one colour. `direction` points from the tip back into the line; the
// open V's arms take the line's stroke width. Nothing for no cap, a length not above 0, or a
// direction shorter than 1e-4.
void drawArrowCap(Canvas& canvas, const ArrowCapSpec& spec, std::uint32_t argb, QPointF tip, QPointF direction,
                  double strokeWidth);

}  // namespace vd
