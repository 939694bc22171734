// Bakes what vector generators draw: the drawing is recorded into a picture on the calling thread
// and the picture is turned into pixels off it.
#pragma once

#include "framework/async/task.h"
#include "layers/generator/generator_raster_size.h"

#include <QImage>
#include <QSizeF>

#include <functional>

namespace vd {

class Canvas;

// Each side of a requested size rounded (halves away from zero) and clamped to 1..16384; NaN gives 1.
RasterSize recordedRasterSize(QSizeF size);

// A transparent premultiplied image of `pixels` with paint's drawing over it (paint gets the
// pixel size as its canvas size). What paint throws fails the task.
Task<QImage> rasterizeRecorded(RasterSize pixels, const std::function<void(Canvas&, QSizeF)>& paint);

}  // namespace vd
