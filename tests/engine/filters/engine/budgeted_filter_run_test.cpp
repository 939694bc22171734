// A filter run held to its budget: under it the filter's own picture comes back untouched; over
// it the filter reads the image reduced by the plan's factor, with its geometry scaled to match,
// its answer comes back at the image's size, and the answer and the log say how much coarser it
// ran; a cancelled run answers at once while the filter, which still reads what it was given,
// finishes on its own.
#include "engine/filters/engine/budgeted_filter_run.h"

#include "engine/filters/engine/filter_budget.h"
#include "engine/filters/model/filter_spec.h"
#include "filter_test_images.h"
#include "framework/async/one_shot_gate.h"
#include "framework/logging/log_capture.h"
#include "support/settle_task.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>

namespace vd {
namespace {

// What the probe filter saw of its input.
struct Seen {
    QSize size;
    double scale = 0;
    QPointF origin;
    QRectF frame;
};

// A filter of the given cost a pixel that answers what it reads.
FilterSpec probe(double costPerPixel, std::shared_ptr<Seen> seen) {
    FilterSpec spec;
    spec.id = "probe";
    spec.title = "Probe";
    spec.cost = [costPerPixel](const FilterValues&, QSize, double) { return costPerPixel; };
    spec.run = [seen](const FilterInput& input, const FilterValues&, const FilterRunContext&) -> Task<QImage> {
        *seen = {input.image.size(), input.scale, input.contentOriginInImage(), input.imageFrame()};
        co_return input.image;
    };
    return spec;
}

// A 90 x 60 image of a 30 x 20 unit source at 3 pixels a unit, the content 6 pixels in.
FilterInput inputOf(const QImage& image) {
    FilterInput input;
    input.image = image;
    input.scale = 3;
    input.sourceRect = QRectF(0, 0, image.width() / 3.0, image.height() / 3.0);
    input.frame = QRectF(2, 2, 26, 16);
    input.visibleRect = input.frame;
    input.contentOrigin = QPointF(6, 6);
    return input;
}

QImage flatImage(QColor colour) {
    QImage image(90, 60, QImage::Format_RGBA8888_Premultiplied);
    image.fill(colour);
    return image;
}

QImage horizontalRamp(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixelColor(x, y, QColor(2 * x, 2 * x, 2 * x));
    return image;
}

TEST(BudgetedFilterRun, UnderItsBudgetTheFilterReadsTheImageAndItsPictureComesBackAsItIs) {
    auto seen = std::make_shared<Seen>();
    const FilterSpec spec = probe(1, seen);
    const QImage image = test::detailedImage(90, 60);
    const BudgetedFilterRun out =
        test::settle(runFilterWithinBudget(spec, inputOf(image), {}, FilterRunContext::never()));
    EXPECT_EQ(seen->size, image.size());
    EXPECT_EQ(seen->scale, 3);
    EXPECT_EQ(out.image, image);
    EXPECT_FALSE(out.reduction);
}

TEST(BudgetedFilterRun, OverItsBudgetTheFilterReadsTheReducedImageAtItsScaleAndAnswersTheImagesSize) {
    auto seen = std::make_shared<Seen>();
    // Reduced by 2 the 45 x 30 pixels still cost more than the budget; by 3, 30 x 20 fit it exactly.
    const FilterSpec spec = probe(kFilterRunBudget / (30 * 20), seen);
    EXPECT_EQ(planFilterRun(spec, {}, QSize(90, 60), 3).factor, 3);

    const QImage ramp = horizontalRamp(90, 60);
    const LogCapture log;
    const BudgetedFilterRun run =
        test::settle(runFilterWithinBudget(spec, inputOf(ramp), {}, FilterRunContext::never()));
    const QImage& out = run.image;
    ASSERT_TRUE(run.reduction);
    EXPECT_EQ(*run.reduction, (FilterReduction{"probe", "Probe", 3, QSize(90, 60)}));
    const std::string said =
        "Probe ran at 1/3 of the resolution of its 90 x 60 picture: its values cost more than a filter run may take";
    EXPECT_EQ(filterReductionText(*run.reduction), said);
    EXPECT_TRUE(log.contains("[filters] " + said)) << testing::PrintToString(log.lines());
    EXPECT_EQ(seen->size, QSize(30, 20));
    EXPECT_DOUBLE_EQ(seen->scale, 1);
    // The content lies where it lay, a third as far in pixels.
    EXPECT_EQ(seen->origin, QPointF(2, 2));
    EXPECT_EQ(seen->frame, QRectF(2, 2, 26, 16));
    ASSERT_EQ(out.size(), ramp.size());
    // Block means enlarged between their centres give a ramp back; only the outermost half
    // blocks, which repeat the edge, are a step off.
    EXPECT_LE(test::maxByteDifference(out, ramp), 2);
    const QImage flat = flatImage(QColor(200, 40, 90, 128));
    EXPECT_EQ(test::settle(runFilterWithinBudget(spec, inputOf(flat), {}, FilterRunContext::never())).image, flat);
}

TEST(BudgetedFilterRun, AModelThatCannotBeMetRunsAtTheCoarsestFactor) {
    auto seen = std::make_shared<Seen>();
    EXPECT_EQ(planFilterRun(probe(std::numeric_limits<double>::quiet_NaN(), seen), {}, QSize(4000, 300), 1).factor,
              kMaxFilterReduction);
    EXPECT_EQ(planFilterRun(probe(std::numeric_limits<double>::infinity(), seen), {}, QSize(20, 9), 1).factor, 20);
}

// Held until the gate opens, as a filter drawing in one piece is until its picture is done.
struct Held {
    OneShotGate gate;
    bool begun = false;
    std::optional<QSize> readAfter;
};

Task<QImage> heldRun(const FilterInput& input, const FilterRunContext& context, std::shared_ptr<Held> held) {
    held->begun = true;
    co_await held->gate;
    // Read after the run was given up on: what it was handed must still be there.
    held->readAfter = context.cancelled() ? input.image.size() : QSize();
    co_return input.image;
}

TEST(BudgetedFilterRun, ACancelledRunAnswersAtOnceAndTheFilterStillReadsWhatItWasGiven) {
    for (const double costPerPixel : {1.0, kFilterRunBudget}) {
        SCOPED_TRACE(costPerPixel);
        auto held = std::make_shared<Held>();
        FilterSpec spec;
        spec.cost = [costPerPixel](const FilterValues&, QSize, double) { return costPerPixel; };
        spec.run = [held](const FilterInput& input, const FilterValues&, const FilterRunContext& context) {
            return heldRun(input, context, held);
        };
        FilterCancelToken token;
        bool cancelled = false;
        Task<void> waiting = [](Task<BudgetedFilterRun> run, bool& answered) -> Task<void> {
            try {
                static_cast<void>(co_await run);
            } catch (const FilterCancelledSignal&) {
                answered = true;
            }
        }(runFilterWithinBudget(spec, inputOf(test::detailedImage(90, 60)), {}, token.context()), cancelled);
        const QDeadlineTimer deadline(20'000);
        const auto pumpUntil = [&deadline](const bool& condition) {
            while (!condition && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return condition;
        };
        ASSERT_TRUE(pumpUntil(held->begun));
        token.cancel();
        EXPECT_TRUE(pumpUntil(cancelled));
        held->gate.open();
        // The filter goes on after its run was given up on, reading the input it was handed.
        ASSERT_TRUE(held->readAfter.has_value());
        EXPECT_FALSE(held->readAfter->isEmpty());
    }
}

}  // namespace
}  // namespace vd
