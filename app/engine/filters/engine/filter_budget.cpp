/*
 * Finds how far an image must shrink for a filter's estimated cost to fit the budget, pricing one
 * whole factor after another from full size upwards.
 */
#include "engine/filters/engine/filter_budget.h"

#include "engine/filters/model/filter_spec.h"

#include <algorithm>

namespace vd {

namespace {

FilterRunPlan planAt(const FilterSpec& spec, const FilterValues& values, QSize image, double pixelsPerUnit,
                     int factor) {
    // Rounds up so that partial blocks at the edges count: a width of 100 at factor 3 gives 34.
    const QSize size((image.width() + factor - 1) / factor, (image.height() + factor - 1) / factor);
    const double pixels = double(size.width()) * size.height();
    return {factor, pixels * spec.costPerPixel(values, size, pixelsPerUnit / factor), size};
}

}  // namespace

FilterRunPlan planFilterRun(const FilterSpec& spec, const FilterValues& values, QSize image, double pixelsPerUnit) {
    FilterRunPlan plan = planAt(spec, values, image, pixelsPerUnit, 1);
    // Past the longer side a reduction leaves a single pixel, and a coarser one changes nothing.
    const int coarsest = std::min(kMaxFilterReduction, std::max({image.width(), image.height(), 1}));
    // The negated comparison treats a NaN cost as over budget, so the loop then ends at the
    // coarsest factor.
    while (!(plan.cost <= kFilterRunBudget) && plan.factor < coarsest)
        plan = planAt(spec, values, image, pixelsPerUnit, plan.factor + 1);
    return plan;
}

}  // namespace vd
