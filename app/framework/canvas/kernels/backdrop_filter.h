// Filters what already lies under a new layer (a backdrop blur for glass surfaces).
#pragma once

#include "framework/canvas/image_filter.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTransform>

namespace vd::kernels {

// The filtered backdrop over area (device pixels), read from below (whose top-left pixel is
// at belowOrigin). Only area and the reach of the filter around it are read. A large blur
// runs on a box-shrunk copy and is scaled back up bilinearly: at sigma 8 px and above the
// difference is below what the eye tells apart, and it is several times cheaper.
QImage filterBackdrop(const ImageFilter& filter, const QImage& below, QPoint belowOrigin, const QRect& area,
                      const QTransform& ctm);

// The box-filtered copy of image (premultiplied RGBA or Alpha8) shrunk by factor (2, 4 or 8) on
// both axes; edge pixels of a partial block average what there is.
QImage shrinkByBox(const QImage& image, int factor);

// The factor (1, 2, 4 or 8) by which a blur of these sigmas (pixels) may run on a shrunk copy.
int shrinkFactorFor(double sigmaX, double sigmaY);

// Bilinear enlargement of small (a shrink by factor of an image whose top-left lies at
// smallOrigin) over area, into a new image of small's format the size of area.
QImage enlargeByFactor(const QImage& small, QPoint smallOrigin, int factor, const QRect& area);

}  // namespace vd::kernels
