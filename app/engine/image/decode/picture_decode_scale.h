// How small a layer picture may decode: no render draws it at more than its layer's size times
// kMaxPictureRasterScale, so a picture stored far larger decodes at that size instead (the file's
// bytes stay as they are; only the decoded copy is smaller).
#pragma once

#include <QSize>

namespace vd {

// The largest raster scale the program renders a document at without saying so: the backdrop
// snapshots' cap of 4, above the icon's export scales (1 to 3) and the Showcase screen's icon
// (1024 pixels, once a 1024-unit canvas). A flatten at a larger scale asks for its own.
inline constexpr double kMaxPictureRasterScale = 4;

// Below this share of the stored pixels on a side, decoding smaller is worth the resampling.
inline constexpr double kReduceBelowScale = 0.75;

// The decode scale for a picture drawn at most at `drawnScale` pixels per stored pixel: 1 (the
// stored size) unless that is well below 1 and positive.
double pictureDecodeScale(double drawnScale);

// The size a picture of `stored` pixels decodes to at the decode scale of `drawnScale`: each side
// rounded up, at least one pixel; `stored` itself when it stays whole.
QSize pictureDecodeSize(QSize stored, double drawnScale);

}  // namespace vd
