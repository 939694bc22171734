// A filter run held to its budget (filter_budget.h): the filter on its image when the budget
// holds it, else on the image reduced by the plan's factor, its answer enlarged back to the
// image's size; then the input and that answer are the only pictures of the image's size the run
// holds, the filter's own being of the reduced one. Either way the run answers as soon as its
// context is cancelled, and the filter itself stops at its next check point (between bands, for
// those run in bands).
#pragma once

#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/model/filter_values.h"
#include "framework/async/task.h"

#include <QImage>

namespace vd {

struct FilterSpec;

// Throws what the run throws, FilterCancelledSignal once the context is cancelled.
Task<QImage> runFilterWithinBudget(const FilterSpec& spec, FilterInput input, FilterValues values,
                                   FilterRunContext context);

}  // namespace vd
