// The anti-aliased paint of a stored fill over a rectangle, shared by the vector generators: a
// solid colour, or the fill's gradient laid over the rectangle.
#pragma once

#include "framework/canvas/paint.h"
#include "core/fill/fill_style.h"

#include <QRectF>

namespace vd {

// `opacity` (0..1) scales a solid colour's alpha, or a gradient's output through the paint's alpha.
Paint fillPaint(const FillStyle& fill, const QRectF& rect, double opacity = 1.0);

// The fill's one colour: a solid colour, or a gradient sampled at the centre of its box.
uint32_t fillColor(const FillStyle& fill);

}  // namespace vd
