// One pass of the directional program about a centre, as Radial Blur's passes take it: each pixel
// the mean of the image's bilinear reads at the spin angles (or zoom logarithms) a and b, drawn on
// bands of rows that read the whole image, with the program's arithmetic and so its picture to
// the bit, without its per-pixel trigonometry.
#pragma once

#include "framework/async/task.h"
#include "engine/filters/blur/blur_shaders.h"

#include <QImage>

namespace vd {

struct FilterRunContext;

// motion a spin or a zoom.
Task<QImage> turnPass(QImage image, BlurMotion motion, double a, double b, const FilterRunContext& context);

}  // namespace vd
