// Tone-curve tables: while a build runs only the newest curves asked for are built next.
#include "engine/image/lut/tone_curve_lut_cache.h"

#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"

#include <QEventLoop>

#include <gtest/gtest.h>

namespace vd {
namespace {

ToneCurves curvesLifting(double y) {
    ToneCurves curves;
    curves.rgb.points = {{0.0, y}, {1.0, 1.0}};
    return curves;
}

TEST(ToneCurveLutCache, CurvesAskedForDuringABuildCoalesceToTheNewest) {
    std::vector<ToneCurves> built;
    ToneCurveLutCache cache([&built](ToneCurves curves) -> Task<ImagePtr> {
        built.push_back(curves);
        // A real build on a worker, so the requests below arrive while it runs.
        const Executor onWorker = [](std::function<void()> work) { WorkerPool::shared().post(std::move(work)); };
        OffThreadAwaiter<ImagePtr> building(onWorker, [curves] {
            return std::make_shared<const QImage>(ToneCurveLutCache::combinedImage(curves));
        });
        co_return co_await building;
    });
    int landed = 0;
    const Subscription listening = cache.addListener([&] { ++landed; });
    const ToneCurves a = curvesLifting(0.1), b = curvesLifting(0.2), c = curvesLifting(0.3);
    cache.request("layer", a);
    cache.request("layer", b);
    cache.request("layer", c);
    QEventLoop loop;
    while (landed < 2) loop.processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0], a);
    EXPECT_EQ(built[1], c);
    ASSERT_TRUE(cache.current("layer"));
    // The master curve lifted to 0.3 raises black: the first entry of every channel is about 77.
    EXPECT_NEAR(qRed(cache.current("layer")->pixel(0, 0)), 77, 2);
    cache.request("layer", c);
    EXPECT_EQ(built.size(), 2u) << "the curves held are not built again";
}

}  // namespace
}  // namespace vd
