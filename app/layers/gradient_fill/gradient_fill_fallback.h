// The gradient fill as the canvas's own gradients draw it while the ramp program is not loaded:
// only the colour stops, each with the ramp's opacity at its place.
#pragma once

#include "layers/gradient_ramp/gradient_ramp.h"
#include "layers/gradient_ramp/gradient_shape.h"

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <vector>

namespace vd {

class Canvas;

struct GradientFallbackStops {
    std::vector<std::uint32_t> colors;  // ARGB
    std::vector<double> positions;      // ascending, 0..1
};

// The colour stops sampled on the ramp; reversed, the positions run 1 - p and the lists turn
// round so they ascend again.
GradientFallbackStops gradientFallbackStops(const GradientRamp& ramp, bool reverse);

// Fills `box` from `start` towards `end`: radial and diamond as a radial gradient, angle as a
// full-turn sweep from +x, linear and reflected as a linear gradient; the end colours continue.
void paintGradientFallback(Canvas& canvas, const QRectF& box, const GradientRamp& ramp, GradientShape shape,
                           bool reverse, QPointF end, QPointF start);

}  // namespace vd
