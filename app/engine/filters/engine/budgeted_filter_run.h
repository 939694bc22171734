// A filter run held to its budget (filter_budget.h): the filter on its image when the budget
// holds it, else on the image reduced by the plan's factor, its answer enlarged back to the
// image's size; then the input and that answer are the only pictures of the image's size the run
// holds, the filter's own being of the reduced one, and the run says so (in its answer and the
// log). Either way the run answers as soon as its context is cancelled, and the filter itself
// stops at its next check point (between bands, for those run in bands).
#pragma once

#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/model/filter_values.h"
#include "framework/async/task.h"

#include <QImage>
#include <QSize>

#include <optional>
#include <string>

namespace vd {

struct FilterSpec;

// A run its budget held to a coarser raster.
struct FilterReduction {
    std::string filterId;
    std::string title;
    int factor = 1;
    // The picture the filter was given.
    QSize image;

    bool operator==(const FilterReduction&) const = default;
};

// Its sentence for a person or an agent, for example "Oil Paint ran at 1/3 of the resolution of
// its 7680 x 4320 picture: its values cost more than a filter run may take".
std::string filterReductionText(const FilterReduction& reduction);

struct BudgetedFilterRun {
    QImage image;
    // Set when the filter ran coarser than its picture.
    std::optional<FilterReduction> reduction;
};

// Throws what the run throws, FilterCancelledSignal once the context is cancelled.
Task<BudgetedFilterRun> runFilterWithinBudget(const FilterSpec& spec, FilterInput input, FilterValues values,
                                              FilterRunContext context);

}  // namespace vd
