// The filtered raster cache: painting never waits, one notification brings the filtered picture,
// a superseded bake stores nothing, and nothing bakes that need not.
#include "engine/smart_object/smart_filter_raster_cache.h"

#include "engine/smart_object/smart_object_raster_cache.h"
#include "framework/async/one_shot_gate.h"
#include "layers/image/image_layer.h"
#include "smart_object_test_support.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

using test::gaussian;
using test::settle;
using test::smartLayer;
using test::solid;

// A runner the test releases by hand: each run answers a green picture with 4 pixels of padding
// and remembers the entries it ran.
struct HeldRunner {
    std::vector<std::vector<SmartFilterEntry>> runs;
    std::shared_ptr<OneShotGate> release = std::make_shared<OneShotGate>();
    // What each run says ran coarser.
    std::vector<std::pair<std::string, FilterReduction>> reductions;

    SmartFilterRasterCache::Runner runner() {
        return [this](SmartRaster content, QSizeF, std::string, std::vector<SmartFilterEntry> entries,
                      FilterRunContext) -> Task<SmartFilterRunResult> {
            runs.push_back(entries);
            const std::shared_ptr<OneShotGate> gate = release;
            co_await *gate;
            const QSize size = content.size() + QSize(8, 8);
            co_return SmartFilterRunResult{
                SmartRaster{solid(size, QColor(0, 255, 0, int(runs.size()))), {4, 4, 4, 4}}, {}, reductions};
        };
    }
};

class SmartFilterRasterCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LayerCommon common;
        common.id = "inner";
        _source.size = QSizeF(20, 10);
        _source.content = {std::make_shared<ImageLayer>(common, QByteArray("bytes"), ImageLayerFields{})};
        static_cast<void>(_contents.put("s", _content, _source));
    }

    std::shared_ptr<const SmartObjectLayer> layer(std::vector<SmartFilterEntry> entries) const {
        return smartLayer("s", _source.size, {0, 0, 20, 10}, std::move(entries), SmartObjectFit::stretch,
                          _source.content);
    }

    SmartObjectSource _source;
    std::shared_ptr<const QImage> _content = solid({20, 10}, Qt::red);
    SmartObjectRasterCache _contents{[](SmartObjectSource, FilterRunContext) -> Task<QImage> { co_return QImage(); }};
    HeldRunner _held;
    SmartFilterRasterCache _cache{_contents, _held.runner()};
};

TEST_F(SmartFilterRasterCacheTest, TheFirstPaintShowsTheContentAndTheNextOneTheFilteredPicture) {
    int notified = 0;
    const Subscription listening = _cache.addListener([&notified] { ++notified; });
    const auto blurred = layer({gaussian("g", 2)});
    const std::optional<SmartRaster> first = _cache.rasterFor(*blurred);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->image, _content);
    EXPECT_EQ(_held.runs.size(), 1u);
    _held.release->open();
    EXPECT_EQ(notified, 1);
    const std::optional<SmartRaster> next = _cache.rasterFor(*blurred);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->size(), QSize(28, 18));
    EXPECT_EQ(next->padding, (SmartFilterInsets{4, 4, 4, 4}));
    // A repaint of the same layer starts no bake, nor does one of an equal stack.
    static_cast<void>(_cache.rasterFor(*layer({gaussian("g", 2)})));
    EXPECT_EQ(_held.runs.size(), 1u);
}

// The stored result keeps its own share of the content it was made from: the run's temporaries
// give back only what they took.
TEST_F(SmartFilterRasterCacheTest, ALandedBakeHoldsItsOwnShareOfTheContent) {
    const long before = _content.use_count();
    static_cast<void>(_cache.rasterFor(*layer({gaussian("g", 2)})));
    _held.release->open();
    EXPECT_EQ(_content.use_count(), before + 1);
    _cache.remove("s");
    EXPECT_EQ(_content.use_count(), before);
}

TEST_F(SmartFilterRasterCacheTest, AnEditDuringABakeStoresOnlyTheNewerResult) {
    static_cast<void>(_cache.rasterFor(*layer({gaussian("g", 2)})));
    const auto edited = layer({gaussian("g", 5)});
    static_cast<void>(_cache.rasterFor(*edited));
    ASSERT_EQ(_held.runs.size(), 2u);
    _held.release->open();
    const std::optional<SmartRaster> shown = _cache.rasterFor(*edited);
    ASSERT_TRUE(shown);
    // The newer run's picture carries its run number in its alpha.
    EXPECT_EQ(qAlpha(shown->image->pixel(0, 0)), 2);
    EXPECT_EQ(_held.runs.size(), 2u);
}

TEST_F(SmartFilterRasterCacheTest, AnAllDisabledStackPaintsTheContentAndStartsNoBake) {
    SmartFilterEntry off = gaussian("g", 2);
    off.enabled = false;
    const std::optional<SmartRaster> shown = _cache.rasterFor(*layer({off}));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->image, _content);
    settle(_cache.ensureCurrent(layer({off})));
    EXPECT_TRUE(_held.runs.empty());
}

TEST_F(SmartFilterRasterCacheTest, EnsureCurrentWaitsForTheBakeAndRemoveDropsTheResult) {
    const auto blurred = layer({gaussian("g", 2)});
    Task<void> waiting = _cache.ensureCurrent(blurred);
    _held.release->open();
    settle(waiting);
    EXPECT_EQ(_cache.layerIds(), std::vector<std::string>{"s"});
    _cache.remove("s");
    EXPECT_TRUE(_cache.layerIds().empty());
}

TEST_F(SmartFilterRasterCacheTest, AFilterThatRanCoarserIsToldWhileItsResultIsStored) {
    _held.reductions = {{"g", FilterReduction{"gaussian_blur", "Gaussian Blur", 2, QSize(40, 20)}}};
    const auto blurred = layer({gaussian("g", 2)});
    Task<void> waiting = _cache.ensureCurrent(blurred);
    EXPECT_TRUE(_cache.coarserRuns().empty());
    _held.release->open();
    settle(waiting);
    EXPECT_EQ(_cache.coarserRuns(),
              std::vector<std::string>{"Layer s: Gaussian Blur ran at 1/2 of the resolution of its 40 x 20 picture: "
                                       "its values cost more than a filter run may take"});
    _cache.remove("s");
    EXPECT_TRUE(_cache.coarserRuns().empty());
}

}  // namespace
}  // namespace vd
