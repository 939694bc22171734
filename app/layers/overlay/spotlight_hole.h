// The spotlight's hole cut out of what the canvas holds. A feathered hole is blurred at a density
// where its standard deviation spans a few pixels and drawn back smoothly: a feather of 400 over
// a 4K document then blurs a few thousand pixels instead of millions.
#pragma once

#include <QRectF>

namespace vd {

class Canvas;

// Clears the rectangle, or the ellipse inscribed in it, with an edge softened by a Gaussian of
// standard deviation `feather` local units (a hard edge at 0).
void cutSpotlightHole(Canvas& canvas, const QRectF& hole, bool ellipse, double feather);

}  // namespace vd
