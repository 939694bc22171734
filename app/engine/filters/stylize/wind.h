// Wind: streaks of a bright pixel's colour blown along its row over the darker pixels after it,
// their lengths seeded by the pixel's place on the layer.
#pragma once

#include "engine/filters/stylize/band_filter.h"

#include <cstdint>

namespace vd {

enum class WindMethod { wind, blast, stagger };

// origin: the layer's content origin in whole image pixels; scale: image pixels per source unit.
BandFilter windBands(bool fromRight, WindMethod method, int originX, int originY, double scale, std::int64_t seed);
Task<QImage> wind(QImage image, bool fromRight, WindMethod method, int originX, int originY,
                  const FilterRunContext& context, double scale, std::int64_t seed);

}  // namespace vd
