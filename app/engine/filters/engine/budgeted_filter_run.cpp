#include "engine/filters/engine/budgeted_filter_run.h"

#include "engine/filters/engine/cancellable_wait.h"
#include "engine/filters/engine/filter_budget.h"
#include "engine/filters/engine/pixel_job.h"
#include "engine/filters/engine/raster_reduction.h"
#include "engine/filters/model/filter_spec.h"
#include "framework/logging/log.h"

#include <memory>
#include <optional>

namespace vd {

namespace {

// The run with everything it reads held in its own frame: a run given up on goes on alone, and
// what it refers to lives until it ends.
Task<QImage> ownedRun(FilterRun run, FilterInput input, FilterValues values, FilterRunContext context) {
    co_return co_await run(input, values, context);
}

// The run, given up on once the context is cancelled: a filter that draws in one piece finishes
// alone, keeping only its own pictures, and its answer is dropped.
Task<QImage> cancellableRun(const FilterSpec& spec, const FilterInput& input, const FilterValues& values,
                            const FilterRunContext& context) {
    context.throwIfCancelled();
    Task<std::optional<QImage>> running =
        unlessCancelled(ownedRun(spec.run, input, values, context), context.isCancelled);
    std::optional<QImage> out = co_await running;
    // A run cancelled as it finished is cancelled all the same: nobody wants its picture.
    if (!out || context.cancelled()) throw FilterCancelledSignal();
    co_return std::move(*out);
}

// The input a run reduced by factor reads: the same source areas on the reduced image, at
// 1 / factor of the pixels per source unit.
FilterInput reducedFilterInput(const FilterInput& input, const QImage& reduced, int factor) {
    FilterInput out = input;
    out.image = reduced;
    out.scale = input.scale / factor;
    out.sourceRect = QRectF(input.sourceRect.topLeft(), QSizeF(reduced.width(), reduced.height()) / out.scale);
    if (input.contentOrigin) out.contentOrigin = *input.contentOrigin / factor;
    return out;
}

}  // namespace

std::string filterReductionText(const FilterReduction& reduction) {
    return (reduction.title.empty() ? reduction.filterId : reduction.title) + " ran at 1/" +
           std::to_string(reduction.factor) + " of the resolution of its " + std::to_string(reduction.image.width()) +
           " x " + std::to_string(reduction.image.height()) +
           " picture: its values cost more than a filter run may take";
}

Task<BudgetedFilterRun> runFilterWithinBudget(const FilterSpec& spec, FilterInput input, FilterValues values,
                                              FilterRunContext context) {
    const FilterRunPlan plan = planFilterRun(spec, values, input.image.size(), input.scale);
    BudgetedFilterRun run;
    if (plan.factor == 1) {
        run.image = co_await cancellableRun(spec, input, values, context);
        co_return run;
    }
    const int factor = plan.factor;
    const FilterReduction reduction{spec.id, spec.title, factor, input.image.size()};
    std::function<std::shared_ptr<const ReducedRaster>()> reducing = [image = input.image, factor] {
        return std::make_shared<const ReducedRaster>(
            reduceRaster(image.convertToFormat(QImage::Format_RGBA8888_Premultiplied), factor));
    };
    const std::shared_ptr<const ReducedRaster> reduced = co_await runPixelJob(std::move(reducing));
    const QSize size = input.image.size();
    // The full-size input is not needed past here: the caller's copy is all that stays.
    const FilterInput small = reducedFilterInput(input, reduced->image, factor);
    input.image = QImage();
    QImage answer = co_await cancellableRun(spec, small, values, context);
    std::function<QImage()> enlarging = [answer = std::move(answer), reduced, size] {
        return enlargeRaster(answer.convertToFormat(QImage::Format_RGBA8888_Premultiplied), *reduced, size);
    };
    run.image = co_await runPixelJob(std::move(enlarging));
    run.reduction = reduction;
    logWarning("[filters]", filterReductionText(reduction));
    co_return run;
}

}  // namespace vd
