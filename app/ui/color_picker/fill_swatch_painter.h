// Paints a fill over a whole area: a solid colour as it is (no checkerboard behind it), a
// gradient as the canvas gradient of the fill laid over the area.
#pragma once

#include "core/fill/fill_style.h"

#include <QRectF>

class QPainter;

namespace vd {

void paintFillSwatch(QPainter& painter, const QRectF& area, const FillStyle& fill);

// The same fill for repainting: solid fills by their colour, anything else by equality.
bool sameSwatchFill(const FillStyle& a, const FillStyle& b);

}  // namespace vd
