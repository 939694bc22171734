// The budget of one filter run: its image's pixels times what its cost model says a pixel costs
// at its values. A run the budget cannot hold runs on the image averaged down by the smallest
// whole factor that fits (its parameters in pixels scaled with it, as for a smaller layer) and
// is interpolated back up to the image's size; a filter that wide or that costly has little
// detail the coarser grid cannot carry.
#pragma once

#include <QSize>

namespace vd {

class FilterValues;
struct FilterSpec;

// Nanoseconds of one core (the cost models' unit): about eight seconds on two cores, two on a
// desktop's eight. Every filter at its defaults fits on layers up to 3840 x 2160: the budget is
// for values no design needs, never a photo's look.
inline constexpr double kFilterRunBudget = 16e9;
// The coarsest factor a run is reduced by; a run still over budget there runs at it.
inline constexpr int kMaxFilterReduction = 64;

struct FilterRunPlan {
    // 1: the image itself.
    int factor = 1;
    // The run's cost at that factor, in the models' unit.
    double cost = 0;
    QSize size;
};

// The plan for a run of spec on an image of this size at so many image pixels per source unit.
FilterRunPlan planFilterRun(const FilterSpec& spec, const FilterValues& values, QSize image, double pixelsPerUnit);

}  // namespace vd
