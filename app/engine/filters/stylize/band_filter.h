// A filter cut into bands: the rows of halo each band reads beyond its own and the kernel that
// makes its rows, run on the band runner. Tests run the same value with any processor count.
#pragma once

#include "framework/async/task.h"
#include "engine/filters/engine/band_slice.h"

#include <QImage>

namespace vd {

struct FilterRunContext;

struct BandFilter {
    int halo = 0;
    BandKernel kernel;
};

// processors: 0 plans for the host's.
Task<QImage> runBandFilter(QImage image, const FilterRunContext& context, BandFilter filter, int processors = 0);

}  // namespace vd
