// Sharpen, Sharpen More and Sharpen Edges: an unsharp mask against one pass of the binomial blur,
// in the unsharp mask program's arithmetic, run on bands of rows: opaque pixels read their
// answer from a table of every input and blurred level, worked once a run.
#pragma once

#include "framework/async/task.h"

#include <QImage>

namespace vd {

struct FilterRunContext;

// kneeLowLevels and kneeHighLevels: the threshold and the top of its soft knee, in levels.
Task<QImage> basicSharpen(QImage image, const FilterRunContext& context, double amount, double kneeLowLevels = 0,
                          double kneeHighLevels = 0);

}  // namespace vd
