// Fragment: the mean of four copies of the picture shifted diagonally by an offset.
#pragma once

#include "engine/filters/stylize/band_filter.h"

namespace vd {

// offset in whole pixels.
BandFilter fragmentBands(int offset);
Task<QImage> fragment(QImage image, int offset, const FilterRunContext& context);

}  // namespace vd
