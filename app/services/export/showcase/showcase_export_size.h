// The pixel size of an export and the times of its frames.
#pragma once

#include "services/export/state/showcase_export_kinds.h"
#include "services/showcase/timeline/showcase_aspect.h"

#include <QSize>

#include <cstdint>
#include <vector>

namespace vd {

// x rounded to the nearest whole number (halves away from zero), then made even by dropping
// an odd result by one.
int evenExportSide(double x);

// The short edge is the resolution's (1080 or 2160); the long edge follows the aspect, even.
QSize showcaseExportSize(ShowcaseAspect aspect, ShowcaseExportResolution resolution);

// n + 1 whole-millisecond times for n = round(duration × fps ÷ 1000) frame periods: frame i at
// round(i × 1000 ÷ fps), never beyond the duration.
std::vector<int64_t> showcaseFrameTimes(int64_t durationMs, int fps);

}  // namespace vd
