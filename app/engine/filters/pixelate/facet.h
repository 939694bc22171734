// Facet: every pixel takes the mean of whichever of its four corner windows is flattest in
// luminance (a Kuwahara filter).
#pragma once

#include "engine/filters/stylize/band_filter.h"

namespace vd {

// radius in whole pixels: the windows are radius + 1 square.
BandFilter facetBands(int radius);
Task<QImage> facet(QImage image, int radius, const FilterRunContext& context);

}  // namespace vd
