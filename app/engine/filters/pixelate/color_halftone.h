// Colour Halftone: red, green and blue each screened on its own rotated grid into dots sized by
// the channel's mean in each screen cell.
#pragma once

#include "engine/filters/stylize/band_filter.h"

#include <array>

namespace vd {

// angles: red, green, blue screens in degrees; cellSize in pixels; origin in image pixels.
BandFilter colorHalftoneBands(std::array<double, 3> angles, double cellSize, double originX, double originY);
Task<QImage> colorHalftone(QImage image, std::array<double, 3> angles, const FilterRunContext& context,
                           double cellSize, double originX, double originY);

}  // namespace vd
