/*
 * Checks the path of a filter that works on rows in parallel: planBands cuts the height into bands
 * and batches, runInBands hands each band a slice widened by its halo, and the kernels' rows are
 * joined into one result. Kernels run on workers, so what they record is atomic or behind a mutex,
 * and shared pointers keep it alive for bands that outlast their run. Cancellation is covered
 * before the first band and in the middle of a batch. Row clamping in a slice and the seeded cell
 * grid are checked directly at the end.
 */
#include "engine/filters/engine/band_plan.h"
#include "engine/filters/engine/cell_grid.h"
#include "engine/filters/engine/lowbias32.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"
#include "support/settle_task.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

namespace vd {
namespace {

struct PlanCase {
    int height, minBandRows, processors;
    int bands, rowsPerBand, lastBandRows, batches;
};

TEST(BandPlan, CutsRowsIntoBandsAndBatches) {
    // With 8 processors, 1000 rows make 14 bands of 1000 / 14 rounded up, 72 rows; 13 of them take
    // 936, which leaves 64 for the last, and 7 workers need two batches. For 1473 rows, 46 bands
    // of 33 would reach past the image: the 45th starts at 1452 and holds the last 21 rows, so no
    // band is left for the 46th.
    const PlanCase cases[] = {
        {1000, 32, 8, 14, 72, 64, 2},                                  // 7 workers, 14 bands
        {100, 32, 8, 4, 25, 25, 1},                                    // height-bound: one batch
        {1000, 32, 1, 2, 500, 500, 2},                                 // one worker: one band a batch
        {200, 80, 8, 3, 67, 66, 1},                                    // a halo of 40 asks 80-row bands
        {10, 32, 8, 1, 10, 10, 1},     {1473, 32, 24, 45, 33, 21, 2},  // 46 planned, 45 start below the height
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.height);
        const BandPlan plan = planBands(c.height, c.minBandRows, c.processors);
        EXPECT_EQ(plan.bandCount(), c.bands);
        EXPECT_EQ(plan.rowsPerBand, c.rowsPerBand);
        EXPECT_EQ(plan.bandEnd(plan.bandCount() - 1, c.height) - plan.starts.back(), c.lastBandRows);
        EXPECT_EQ(plan.batchCount(), c.batches);
    }
    // No rows means no bands, not one empty band.
    EXPECT_EQ(planBands(0, 32, 8).bandCount(), 0);
    // A row limit adds bands and batches, never below the halo's rows.
    EXPECT_EQ(planBands(1000, 32, 8, 50).bandCount(), 20);
    // Twenty bands on 7 workers fill two batches and leave 6 bands for a third.
    EXPECT_EQ(planBands(1000, 32, 8, 50).batchCount(), 3);
    // The 100-row minimum wins over the limit of 50, so there are 10 bands, not 20.
    EXPECT_EQ(planBands(1000, 100, 8, 50).bandCount(), 10);
}

// A kernel that copies its band's rows out of its slice, recording what it was given.
struct Recorder {
    std::atomic<int> calls{0};
    std::atomic<int> sliceStartOfRow67{-1};
    std::atomic<int> sliceEndOfRow67{-1};
};

// The kernel holds the recorder by shared pointer, and its counters are atomic because the bands
// of a batch run at the same time.
BandKernel copyingKernel(std::shared_ptr<Recorder> recorder) {
    return [recorder](const BandSlice& slice) {
        ++recorder->calls;
        if (slice.start == 67) {
            recorder->sliceStartOfRow67 = slice.sliceRows().first;
            recorder->sliceEndOfRow67 = slice.sliceRows().second;
        }
        const qsizetype rowBytes = qsizetype(slice.width) * 4;
        // rowStart counts pixels from the start of the slice, not bytes, hence the 4. Only the
        // band's own rows are returned; halo rows in the result would break the join.
        return slice.bytes.mid(slice.rowStart(slice.start) * 4, (slice.end - slice.start) * rowBytes);
    };
}

// Neighbouring rows differ by 31 in every byte, so a band joined at the wrong row changes the
// picture.
QByteArray rowNumbered(int width, int height) {
    QByteArray bytes(qsizetype(width) * height * 4, '\0');
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width * 4; ++i) bytes[qsizetype(y) * width * 4 + i] = char((y * 31 + i) & 0xFF);
    return bytes;
}

TEST(RunInBands, JoinsBandsAndTestsCancellationBeforeTheFirstBand) {
    struct Case {
        int height, processors;
    };
    // The cases give 4 bands in one batch, 2 bands in two batches and 14 bands in two batches. The
    // cancel test counts its calls and never answers true, so each run goes to its end.
    for (const Case c : {Case{100, 8}, Case{1000, 1}, Case{1000, 8}}) {
        SCOPED_TRACE(c.height);
        auto recorder = std::make_shared<Recorder>();
        int tests = 0;
        const QByteArray pixels = rowNumbered(3, c.height);
        const std::optional<QByteArray> out = test::settle(runInBands(
            c.height, [&tests] { return ++tests < 0; }, 2, pixels, 3, copyingKernel(recorder), {32, c.processors}));
        ASSERT_TRUE(out);
        EXPECT_EQ(*out, pixels);
        // Before the first band, and on a timer while slow ones run.
        EXPECT_GE(tests, 1);
        // A writer puts each band's rows in the result itself, at the band's own rows.
        const BandWriter writer = [](const BandSlice& slice, std::uint8_t* into) {
            const qsizetype rowBytes = qsizetype(slice.width) * 4;
            std::memcpy(into, slice.bytes.constData() + slice.rowStart(slice.start) * 4,
                        (slice.end - slice.start) * rowBytes);
        };
        EXPECT_EQ(test::settle(runInBands(c.height, {}, 2, pixels, 3, writer, {32, c.processors})), pixels);
    }
}

// Bands that wait on their workers until the test lets them go.
struct HeldBands {
    std::mutex mutex;
    std::condition_variable changed;
    int begun = 0;
    int ended = 0;
    bool released = false;
};

// A cancel while a batch runs ends the run at once; the batch's bands finish on their own, still
// reading the image they view, which they keep alive after the run has let go of it.
TEST(RunInBands, ACancelMidBatchEndsTheRunWithoutWaitingForItsBands) {
    // Shared, because the bands go on using it after the run has ended.
    auto held = std::make_shared<HeldBands>();
    BandKernel kernel = [held](const BandSlice& slice) {
        std::unique_lock lock(held->mutex);
        ++held->begun;
        held->changed.notify_all();
        // The predicate lets a band that arrives after the release pass straight through, and
        // sends a spurious wake-up back to waiting.
        held->changed.wait(lock, [&held] { return held->released; });
        ++held->ended;
        held->changed.notify_all();
        const qsizetype row = qsizetype(slice.width) * 4;
        return slice.bytes.mid((slice.start - slice.sliceStart) * row, (slice.end - slice.start) * row);
    };
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    const FilterRunContext context{[cancelled] { return cancelled->load(); }};
    QImage image(4, 200, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::red);
    // The image is moved in, so the test keeps no reference of its own that could hold the pixels
    // alive for the bands.
    Task<QImage> run = runPixelateBands(std::move(image), 0, context, kernel, 3);
    const auto bandsBegun = [&held](int count) {
        std::lock_guard lock(held->mutex);
        return held->begun == count;
    };
    // Events are processed while waiting so that the run can make progress on this thread; the 20
    // seconds turn a hang into a failure.
    const auto until = [](const std::function<bool()>& condition) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition() && std::chrono::steady_clock::now() < limit)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return condition();
    };
    ASSERT_TRUE(until([&] { return bandsBegun(2); }));
    cancelled->store(true);
    ASSERT_TRUE(until([&run] { return run.isReady(); })) << "the run waited for its bands";
    EXPECT_THROW(test::settle(run), FilterCancelledSignal);
    {
        // The count is read under the same lock that sets released, so no band can have ended yet:
        // the run became ready while both were still held.
        std::unique_lock lock(held->mutex);
        EXPECT_EQ(held->ended, 0);
        held->released = true;
        held->changed.notify_all();
        EXPECT_TRUE(held->changed.wait_for(lock, std::chrono::seconds(20), [&held] { return held->ended == 2; }));
    }
    EXPECT_TRUE(bandsBegun(2)) << "no other band began";
}

// Three bands of up to 67 rows start at 0, 67 and 134. The middle one owns rows 67 to 133, and its
// halo of 40 widens the slice to 67 - 40 = 27 and 134 + 40 = 174, the end being exclusive.
TEST(RunInBands, HandsEachBandItsHaloSlice) {
    auto recorder = std::make_shared<Recorder>();
    const QByteArray pixels = rowNumbered(2, 200);
    const auto out = test::settle(runInBands(200, {}, 40, pixels, 2, copyingKernel(recorder), {80, 8}));
    ASSERT_TRUE(out);
    EXPECT_EQ(recorder->calls, 3);
    EXPECT_EQ(recorder->sliceStartOfRow67, 27);
    EXPECT_EQ(recorder->sliceEndOfRow67, 174);  // rows 27..173
}

// runInBands reports a cancel as an empty optional, while runPixelateBands throws
// FilterCancelledSignal.
TEST(RunInBands, CancelledBeforeTheFirstBatchStartsNoWorker) {
    auto recorder = std::make_shared<Recorder>();
    const auto out = test::settle(runInBands(
        100, [] { return true; }, 0, rowNumbered(2, 100), 2, copyingKernel(recorder)));
    EXPECT_FALSE(out);
    EXPECT_EQ(recorder->calls, 0);

    const FilterRunContext cancelled{[] { return true; }};
    QImage image(4, 4, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::red);
    EXPECT_THROW(test::settle(runPixelateBands(image, 1, cancelled, copyingKernel(recorder))), FilterCancelledSignal);
}

TEST(RunInBands, AKernelFailurePropagatesAndAnUnreadableImageIsRefused) {
    // The 100 rows make bands at 0, 25, 50 and 75; the first succeeds and the others throw, yet
    // the caller gets a single runtime_error.
    const BandKernel failing = [](const BandSlice& slice) -> QByteArray {
        if (slice.start > 0) throw std::runtime_error("band failed");
        return QByteArray((slice.end - slice.start) * slice.width * 4, '\0');
    };
    EXPECT_THROW(test::settle(runInBands(100, {}, 0, rowNumbered(1, 100), 1, failing, {32, 8})), std::runtime_error);
    try {
        test::settle(runPixelateBands(QImage(), 0, FilterRunContext::never(), failing));
        FAIL() << "no refusal";
    } catch (const FilterRefusal& refusal) {
        EXPECT_EQ(refusal.message(), "This filter could not read the layer - try again");
    }
}

// Rows outside the image repeat its edge: -3 reads row 0 and 25 reads row 19, at pixel 95. The
// result is relative to the slice, so row 12 of a slice starting at 10 is pixel 10.
TEST(BandSlice, RowStartClampsToTheImage) {
    BandSlice slice;
    slice.width = 5;
    slice.height = 20;
    slice.sliceStart = 0;
    EXPECT_EQ(slice.rowStart(-3), 0);
    EXPECT_EQ(slice.rowStart(25), 19 * 5);
    slice.sliceStart = 10;
    EXPECT_EQ(slice.rowStart(12), 2 * 5);
}

TEST(CellGrid, SeedsAndCellsFollowTheHash) {
    EXPECT_EQ(lowbias32(0), 0u);
    const CellGrid grid{0, 0, 10};
    const QPointF seed = cellSeed(grid, 0, 0, 0);
    EXPECT_DOUBLE_EQ(seed.x(), 1.0);
    EXPECT_NEAR(seed.y(), 2.11044487, 1e-8);
    // Cell -1 spans -10 to 0, and its seed stays at least a tenth of a cell away from either edge.
    const QPointF left = cellSeed(grid, -1, 0, 0);
    EXPECT_GT(left.x(), -9);
    EXPECT_LT(left.x(), -1);
    EXPECT_EQ(grid.col(9), 0);
    EXPECT_EQ(grid.col(10), 1);
    // Cells are found by rounding down; truncating -1 / 10 would give row 0.
    EXPECT_EQ(grid.row(-1), -1);
    EXPECT_EQ(cellSeed(grid, 3, -2, 77), cellSeed(grid, 3, -2, 77));
}

}  // namespace
}  // namespace vd
