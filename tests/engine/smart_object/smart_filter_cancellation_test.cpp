// A bake nobody will use stops: a smart object's filter changed while its previous bake runs on
// the band runner ends the old run at once, without waiting for the bands it had begun, begins no
// band afterwards and lets go of its pictures, while the new stack's bake lands.
#include "layers/image/image_layer.h"
#include "engine/filters/blur/blur_filter_runs.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/smart_object/smart_filter_raster_cache.h"
#include "engine/smart_object/smart_object_raster_cache.h"
#include "framework/async/worker_pool.h"
#include "smart_object_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace vd {
namespace {

using test::filterEntry;
using test::gaussian;
using test::smartLayer;

// Bands that count themselves and wait on workers until the test lets them go.
struct GatedBands {
    std::mutex mutex;
    std::condition_variable changed;
    int begun = 0;
    bool released = false;
    bool runEnded = false;

    void begin() {
        std::unique_lock lock(mutex);
        ++begun;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
    }
    int begunCount() {
        std::lock_guard lock(mutex);
        return begun;
    }
    void release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

// Marks the run's end however it leaves: landed, failed or cancelled.
struct RunEnd {
    std::shared_ptr<GatedBands> bands;
    ~RunEnd() { bands->runEnded = true; }
};

Task<QImage> gatedRun(QImage image, FilterRunContext context, std::shared_ptr<GatedBands> bands) {
    const RunEnd end{bands};
    BandKernel kernel = [bands](const BandSlice& slice) {
        bands->begin();
        const qsizetype row = qsizetype(slice.width) * 4;
        return slice.bytes.mid((slice.start - slice.sliceStart) * row, (slice.end - slice.start) * row);
    };
    // Three processors plan two workers: four bands in two batches on this picture.
    co_return co_await runPixelateBands(std::move(image), 0, context, std::move(kernel), 3);
}

bool pumpUntil(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(20'000);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

TEST(SmartFilterCancellation, ChangingTheFilterStopsThePreviousBakeWithoutWaitingForItsBands) {
    bindBlurFilterRuns();
    auto bands = std::make_shared<GatedBands>();
    FilterRunBindings::bind("solarize",
                            [bands](const FilterInput& input, const FilterValues&, const FilterRunContext& context) {
                                return gatedRun(input.image, context, bands);
                            });
    LayerCommon common;
    common.id = "inner";
    SmartObjectSource source;
    source.size = QSizeF(64, 256);
    source.content = {std::make_shared<ImageLayer>(common, QByteArray("bytes"), ImageLayerFields{})};
    SmartObjectRasterCache contents([](SmartObjectSource, FilterRunContext) -> Task<QImage> { co_return QImage(); });
    const std::shared_ptr<const QImage> content = test::solid({64, 256}, Qt::red);
    static_cast<void>(contents.put("s", content, source));
    SmartFilterRasterCache cache(contents);
    int landed = 0;
    const Subscription listening = cache.addListener([&landed] { ++landed; });
    const long sharesBefore = content.use_count();

    const auto oldLayer = smartLayer("s", source.size, {0, 0, 64, 256}, {filterEntry("old", "solarize")},
                                     SmartObjectFit::stretch, source.content);
    static_cast<void>(cache.rasterFor(*oldLayer));
    ASSERT_TRUE(pumpUntil([&bands] { return bands->begunCount() == 2; }));  // the first batch runs

    const auto newLayer =
        smartLayer("s", source.size, {0, 0, 64, 256}, {gaussian("new", 2)}, SmartObjectFit::stretch, source.content);
    QElapsedTimer sinceChange;
    sinceChange.start();
    static_cast<void>(cache.rasterFor(*newLayer));
    const int begunAtChange = bands->begunCount();
    // The old run ends while its two bands are still held on their workers.
    ASSERT_TRUE(pumpUntil([&bands] { return bands->runEnded; }));
    const qint64 stoppedAfter = sinceChange.elapsed();
    bands->release();
    ASSERT_TRUE(pumpUntil([&landed] { return landed > 0; }));
    // The old run's bands answer once let go, and their answers end its last frames: delivered
    // here, or those frames would still wait when the program ends and count as leaked.
    ASSERT_TRUE(WorkerPool::waitUntilAllIdle(std::chrono::seconds(20)));
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(bands->begunCount() - begunAtChange, 0) << "bands the old bake began after the change";
    EXPECT_EQ(landed, 1);
    const std::optional<SmartRaster> shown = cache.rasterFor(*newLayer, false);
    ASSERT_TRUE(shown);
    EXPECT_NE(shown->image, content);
    // Only the landed result still holds a share of the content: the old run let go of its own.
    EXPECT_EQ(content.use_count(), sharesBefore + 1);
    std::printf("old bake: %d of 4 bands, none after the change; stopped %lld ms after it\n", bands->begunCount(),
                static_cast<long long>(stoppedAfter));
    FilterRunBindings::unbind("solarize");
}

}  // namespace
}  // namespace vd
