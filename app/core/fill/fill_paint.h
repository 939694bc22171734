// The paint of a fill style over a box, and the single colour that flat decorations (arrow caps)
// take from one.
#pragma once

#include "framework/canvas/paint.h"

#include <QRectF>

#include <cstdint>
#include <optional>

namespace vd {

class FillStyle;

// Sets the paint's colour, or its shader to the gradient laid over `box`.
void applyFillStyle(Paint& paint, const FillStyle& fill, const QRectF& box);

// An anti-aliased fill paint of the style over `box`.
Paint fillPaintOf(const FillStyle& fill, const QRectF& box);

// A stroke paint of the style over `box`: the given width, round joins and caps.
Paint strokePaintOf(const FillStyle& fill, const QRectF& box, double width);

// The solid colour, or a gradient's first stop; none for a gradient without stops.
std::optional<std::uint32_t> flatColourOf(const FillStyle& fill);

}  // namespace vd
