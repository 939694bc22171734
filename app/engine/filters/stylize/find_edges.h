// Find Edges: per channel, 255 minus half the Sobel gradient's length, so flat areas turn white.
#pragma once

#include "engine/filters/stylize/band_filter.h"

namespace vd {

BandFilter findEdgesBands();
QByteArray findEdgesBand(const BandSlice& slice);
Task<QImage> findEdges(QImage image, const FilterRunContext& context);

}  // namespace vd
