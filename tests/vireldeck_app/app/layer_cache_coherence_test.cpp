// The layer caches as start-up keeps them true to late inputs: a traced edge that lands after a
// paint drops the backdrop snapshots that showed the layers without it.
#include "vireldeck_app/app/layer_cache_coherence.h"

#include "framework/async/task.h"
#include "engine/effects/stroke_contour/stroke_contour_cache.h"
#include "engine/image/backdrop/backdrop_snapshot_cache.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QImage>

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(LayerCacheCoherence, ALateTracedEdgeDropsTheBackdropSnapshots) {
    installLayerCacheCoherence();
    BackdropSnapshotCache& snapshots = BackdropSnapshotCache::instance();
    snapshots.put("shown", {}, std::make_shared<const QImage>(4, 4, QImage::Format_RGBA8888_Premultiplied));
    ASSERT_EQ(snapshots.size(), 1u);

    StrokeContourCache& edges = StrokeContourCache::instance();
    edges.setTraceForTesting(
        [](QByteArray, int, int) -> Task<std::vector<ContourLoop>> { co_return std::vector<ContourLoop>{}; });
    QImage silhouette(4, 4, QImage::Format_RGBA8888_Premultiplied);
    silhouette.fill(Qt::white);
    const std::string key = StrokeContourCache::keyFor("late", 1);
    edges.request(key, "signature", silhouette);
    const QDeadlineTimer cap(30000);
    while (!edges.isFresh(key, "signature") && !cap.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    edges.setTraceForTesting({});
    ASSERT_TRUE(edges.isFresh(key, "signature")) << "the trace landed";
    EXPECT_EQ(snapshots.size(), 0u) << "the snapshots painted before it are gone";
    edges.clear();
}

}  // namespace
}  // namespace vd
