// Mezzotint: every channel fully on or off against thresholds hashed per dot, line segment or
// stroke, anchored at the layer content.
#pragma once

#include "engine/filters/stylize/band_filter.h"

#include <cstdint>

namespace vd {

enum class MezzotintType {
    fineDots,
    mediumDots,
    grainyDots,
    coarseDots,
    shortLines,
    mediumLines,
    longLines,
    shortStrokes,
    mediumStrokes,
    longStrokes
};

// origin: the content origin in image pixels; scale: image pixels per source unit.
BandFilter mezzotintBands(std::int64_t seed, MezzotintType type, double originX, double originY, double scale);
Task<QImage> mezzotint(QImage image, const FilterRunContext& context, std::int64_t seed, MezzotintType type,
                       double originX, double originY, double scale);

}  // namespace vd
