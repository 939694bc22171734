// Solarize: straight channels of 128 and above are mirrored to 255 - c.
#pragma once

#include "engine/filters/stylize/band_filter.h"

namespace vd {

BandFilter solarizeBands();
QByteArray solarizeBand(const BandSlice& slice);
Task<QImage> solarize(QImage image, const FilterRunContext& context);

}  // namespace vd
