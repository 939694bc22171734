// Surface Blur and Despeckle: each colour channel becomes the mean of its window's straight
// values weighted by alpha and by closeness in tone (a tent of half width threshold around the
// pixel's own value): the smallest radii from their windows, the others from sliding column
// histograms (surface_histograms.h), whose cost per pixel does not grow with the radius.
// Transparent pixels stay (0, 0, 0, 0) and add nothing. Runs on the band runner.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>
#include <QImage>

namespace vd {

struct BandSlice;
struct FilterRunContext;

// threshold in levels, used as at least 1 (below it no pixel would weigh anything).
Task<QImage> surfaceBlur(QImage image, int radius, const FilterRunContext& context, int threshold,
                         int processors = 0);
// radius max(1, round(2 x pixelsPerUnit)), threshold 12.
Task<QImage> despeckle(QImage image, const FilterRunContext& context, double pixelsPerUnit);
// channels: bit 0 red, 1 green, 2 blue; the others are copied. The band's own rows, packed.
QByteArray surfaceBlurRows(const BandSlice& slice, int channels, int radius, int threshold);

}  // namespace vd
