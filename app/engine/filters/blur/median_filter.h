// Median and, with a threshold, Dust & Scratches: the per-channel median of a square window with
// edge rows and columns repeated: 3 x 3 and 5 x 5 windows through comparator networks on byte
// lanes, wider ones from column histograms that slide with the window so the cost per pixel does
// not grow with the radius. Runs on the band runner.
#pragma once

#include "framework/async/task.h"

#include <QImage>

#include <cstdint>

namespace vd {

struct BandSlice;
struct FilterRunContext;

// threshold -1: the plain median; 0..255: a channel takes the median only where it differs
// from it by more than threshold. processors: 0 plans for the host's.
Task<QImage> medianFilter(QImage image, int radius, const FilterRunContext& context, int threshold = -1,
                          int processors = 0);
// The band's own rows into rows, packed RGBA.
void medianRows(const BandSlice& slice, int radius, int threshold, std::uint8_t* rows);

}  // namespace vd
