// Content rasters: their size, one bake shared by layers on one source, and results that arrive
// after a remove or a newer version.
#include "engine/smart_object/smart_object_raster_cache.h"

#include "framework/async/one_shot_gate.h"
#include "layers/image/image_layer.h"
#include "smart_object_test_support.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

using test::settle;
using test::smartLayer;

TEST(SmartObjectRasterSizeTest, OnePixelAUnitWithTheLongerSideAtMost4096) {
    const std::vector<std::pair<QSizeF, QSize>> cases{
        {{10000, 5000}, {4096, 2048}}, {{300, 200}, {300, 200}}, {{0, 0}, {1, 1}}, {{0.2, 0.4}, {1, 1}}};
    for (const auto& [source, pixels] : cases) EXPECT_EQ(smartObjectRasterSize(source), pixels) << source.width();
}

// A baker the test releases by hand, counting its bakes and keeping their contexts.
struct HeldBaker {
    int bakes = 0;
    std::vector<FilterRunContext> contexts;
    std::shared_ptr<OneShotGate> release = std::make_shared<OneShotGate>();

    SmartObjectRasterCache::Baker baker() {
        return [this](SmartObjectSource source, FilterRunContext context) -> Task<QImage> {
            ++bakes;
            contexts.push_back(context);
            const std::shared_ptr<OneShotGate> gate = release;
            co_await *gate;
            QImage image(smartObjectRasterSize(source.size), QImage::Format_RGBA8888_Premultiplied);
            image.fill(Qt::blue);
            co_return image;
        };
    }
};

std::vector<LayerPtr> someContent() {
    LayerCommon common;
    common.id = "inner";
    common.bounds = QRectF(0, 0, 10, 10);
    return {std::make_shared<ImageLayer>(common, QByteArray("bytes"), ImageLayerFields{})};
}

TEST(SmartObjectRasterCacheTest, TwoLayersOnOneSourceShareOneBake) {
    HeldBaker held;
    SmartObjectRasterCache cache(held.baker());
    int notified = 0;
    const Subscription listening = cache.addListener([&notified] { ++notified; });
    const std::vector<LayerPtr> content = someContent();
    const auto a = smartLayer("a", {30, 20}, {0, 0, 30, 20}, {}, SmartObjectFit::stretch, content);
    const auto b = smartLayer("b", {30, 20}, {0, 0, 30, 20}, {}, SmartObjectFit::stretch, content);
    EXPECT_FALSE(cache.contentRasterFor(*a, true));
    EXPECT_FALSE(cache.contentRasterFor(*b, true));
    EXPECT_FALSE(cache.contentRasterFor(*a, true));
    held.release->open();
    const auto raster = settle(cache.bakeAndWait(a));
    EXPECT_EQ(held.bakes, 1);
    ASSERT_TRUE(raster);
    EXPECT_EQ(raster->size(), QSize(30, 20));
    EXPECT_EQ(cache.get("b"), raster);
    EXPECT_EQ(notified, 2);
    // A third layer on the same source takes the stored raster at once.
    const auto c = smartLayer("c", {30, 20}, {0, 0, 30, 20}, {}, SmartObjectFit::stretch, content);
    EXPECT_EQ(cache.contentRasterFor(*c, true), raster);
    EXPECT_EQ(held.bakes, 1);
}

TEST(SmartObjectRasterCacheTest, ARemovalDuringABakeDropsItsResult) {
    HeldBaker held;
    SmartObjectRasterCache cache(held.baker());
    const auto layer = smartLayer("a", {30, 20}, {0, 0, 30, 20}, {}, SmartObjectFit::stretch, someContent());
    cache.ensureBaked(*layer);
    ASSERT_EQ(held.contexts.size(), 1u);
    EXPECT_FALSE(held.contexts[0].cancelled());
    cache.remove("a");
    // Nobody waits for the bake any more: it is told to stop.
    EXPECT_TRUE(held.contexts[0].cancelled());
    held.release->open();
    settle(cache.bakeAndWait(smartLayer("other", {1, 1}, {}, {})));
    EXPECT_FALSE(cache.get("a"));
    EXPECT_TRUE(cache.layerIds().empty());
}

// A bake stops once no layer waits for it: one of two sharers removed keeps it, a newer version
// of the other stops it, a clear stops the newer one.
TEST(SmartObjectRasterCacheTest, ABakeRunsWhileSomeLayerWaitsForIt) {
    HeldBaker held;
    SmartObjectRasterCache cache(held.baker());
    const std::vector<LayerPtr> content = someContent();
    const auto a = smartLayer("a", {30, 20}, {0, 0, 30, 20}, {}, SmartObjectFit::stretch, content);
    const auto b = smartLayer("b", {30, 20}, {0, 0, 30, 20}, {}, SmartObjectFit::stretch, content);
    cache.ensureBaked(*a);
    cache.ensureBaked(*b);
    ASSERT_EQ(held.bakes, 1);
    cache.remove("a");
    EXPECT_FALSE(held.contexts[0].cancelled());
    SmartObjectFields newer = b->fields();
    newer.source.contentVersion += 1;
    newer.source.size = QSizeF(31, 20);
    cache.ensureBaked(SmartObjectLayer(b->common(), newer));
    ASSERT_EQ(held.bakes, 2);
    EXPECT_TRUE(held.contexts[0].cancelled());
    EXPECT_FALSE(held.contexts[1].cancelled());
    cache.clear();
    EXPECT_TRUE(held.contexts[1].cancelled());
    held.release->open();
}

TEST(SmartObjectRasterCacheTest, AnEmptySourceGivesNothingAndAPutHandsBackTheOldRaster) {
    HeldBaker held;
    SmartObjectRasterCache cache(held.baker());
    const auto empty = smartLayer("e", {30, 20}, {0, 0, 30, 20});
    const auto first = test::solid({2, 2}, Qt::red), second = test::solid({2, 2}, Qt::green);
    EXPECT_FALSE(cache.put("e", first, empty->fields().source));
    EXPECT_EQ(cache.put("e", second, empty->fields().source), first);
    EXPECT_FALSE(cache.contentRasterFor(*empty, true));
    EXPECT_EQ(cache.contentRasterFor(*empty, false), second);
    EXPECT_EQ(held.bakes, 0);
}

}  // namespace
}  // namespace vd
