// Surface Blur's band work from sliding histograms, one colour channel at a time: a histogram of
// alpha-weighted straight levels for each column of the window's rows, summed into the window's
// own as it slides along a row, and each pixel's tent of levels within the threshold weighed
// against it. Columns are worked in strips so that a strip's histograms stay in the core's cache;
// the cost per pixel does not grow with the radius.
#pragma once

#include <QByteArray>

namespace vd {

struct BandSlice;

// channels: bit 0 red, 1 green, 2 blue; the others are copied. threshold 1..255. The band's own
// rows, packed: the same bytes as Surface Blur's definition.
QByteArray surfaceHistogramRows(const BandSlice& slice, int channels, int radius, int threshold);

}  // namespace vd
