// Emboss: the difference of two bilinear samples half the height apart along the light angle,
// around mid grey.
#pragma once

#include "engine/filters/stylize/band_filter.h"

namespace vd {

// amount a factor (1 = 100 %); the angle in degrees, positive pointing up; the height in pixels.
BandFilter embossBands(double amount, double angleDegrees, double heightPixels);
Task<QImage> emboss(QImage image, const FilterRunContext& context, double amount, double angleDegrees,
                    double heightPixels);

}  // namespace vd
