// One pass of the directional program along a straight line, as Motion Blur's passes take it:
// each pixel the mean of the image's bilinear reads at t = a and t = b along the direction, drawn
// on bands of rows with the program's arithmetic, its picture to the bit.
#pragma once

#include "framework/async/task.h"

#include <QImage>
#include <QPointF>

namespace vd {

struct FilterRunContext;

Task<QImage> translatePass(QImage image, QPointF direction, double a, double b, const FilterRunContext& context);

}  // namespace vd
