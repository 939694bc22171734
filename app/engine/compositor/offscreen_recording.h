// Offscreen images a painter records on the calling thread and a playback rasters: the compositor
// leaves the pixel work of its offscreen steps to where the picture plays.
#pragma once

#include "engine/compositor/compositor_seams.h"
#include "framework/canvas/picture.h"

#include <QImage>
#include <QSize>

namespace vd {

// `painter` recorded over `pixels`, with the canvas scaled by `scale`: the recording canvas carries
// the scale, so painters that read the device transform see what a raster canvas shows them.
Picture recordOffscreen(QSize pixels, double scale, const CanvasPainter& painter);

// A transparent premultiplied image of `pixels`; throws when it is too large or cannot be had.
QImage transparentOffscreen(QSize pixels);

// `picture` played onto a transparent image of `pixels`.
QImage rasterOffscreen(QSize pixels, const Picture& picture);

}  // namespace vd
