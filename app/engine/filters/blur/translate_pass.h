// Passes of the directional program along a straight line, as Motion Blur takes them: each pixel
// the mean of the image's bilinear reads at t = a and t = b along the direction, drawn on bands
// of rows with the program's arithmetic, its picture to the bit; whole runs of columns whose
// taps step on with them are vector lanes.
#pragma once

#include "framework/async/task.h"

#include <QImage>
#include <QPointF>

#include <utility>
#include <vector>

namespace vd {

struct FilterRunContext;

// The taps of one pass, t = a and t = b.
using TranslateTaps = std::pair<double, double>;

Task<QImage> translatePass(QImage image, QPointF direction, double a, double b, const FilterRunContext& context);

// The rows a run of passes reaches on either side of a row it draws.
int translateCascadeHalo(QPointF direction, const std::vector<TranslateTaps>& passes);

// The passes one after another on the image with its edge pixels repeated padX and padY pixels
// outwards, each pass rounded as its own image would be, cropped back to the image's size: as
// padding, passing and cropping the images one by one would draw it, in one run of bands.
Task<QImage> translateCascade(QImage image, QPointF direction, std::vector<TranslateTaps> passes, int padX, int padY,
                              const FilterRunContext& context);

}  // namespace vd
