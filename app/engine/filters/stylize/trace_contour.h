// Trace Contour: a dark line, channel by channel, where a channel crosses a level.
#pragma once

#include "engine/filters/stylize/band_filter.h"

namespace vd {

// level 0..255; upper traces the side above the level instead of the one below.
BandFilter traceContourBands(int level, bool upper);
Task<QImage> traceContour(QImage image, int level, const FilterRunContext& context, bool upper);

}  // namespace vd
