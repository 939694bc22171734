// Which layers make an entrance and when, and the controller that runs it frame by frame.
#include "manual_ticker.h"

#include "layers/group/group_layer.h"
#include "layers/image/image_layer.h"
#include "layers/text/text_layer.h"
#include "engine/canvas/layer_entrance_controller.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// The smallest concrete layer: it is neither text, image nor group, so the timeline files it under
// other unless its bounds make it the background.
class PlainLayer : public EditorLayerKind<PlainLayer> {
  public:
    static constexpr std::string_view kind = "plain";
    explicit PlainLayer(LayerCommon common) : EditorLayerKind(std::move(common)) {}
    std::string_view kindName() const override { return kind; }
    void render(Canvas&, const LayerRenderContext&) const override {}

  private:
    LayerPtr withCommon(LayerCommon common) const override { return std::make_shared<PlainLayer>(std::move(common)); }
    // The class adds no fields to the common ones, so any two are equal in their own part, and the
    // constant hash below agrees with that.
    bool equalsOwn(const EditorLayer&) const override { return true; }
    size_t hashOwn() const override { return 0; }
};

LayerCommon commonOf(const std::string& id, QRectF bounds = QRectF(10, 10, 20, 20)) {
    LayerCommon common;
    common.id = id;
    common.bounds = bounds;
    return common;
}

LayerPtr plain(const std::string& id, QRectF bounds = QRectF(10, 10, 20, 20)) {
    return std::make_shared<PlainLayer>(commonOf(id, bounds));
}

// Gives the layers the distinct ids l0, l1 and so on, which the removal test relies on. Their
// shared 20 × 20 bounds cover 4 % of kCanvas, so none of them can pass for a background.
std::vector<LayerPtr> plainLayers(int count) {
    std::vector<LayerPtr> layers;
    for (int i = 0; i < count; ++i) layers.push_back(plain("l" + std::to_string(i)));
    return layers;
}

constexpr QSizeF kCanvas(100, 100);

TEST(LayerEntranceTimelineTest, TwentyLayersWithoutABackgroundSpreadOver880Ms) {
    const auto entries = buildLayerEntranceTimeline(plainLayers(20), kCanvas);
    ASSERT_EQ(entries.size(), 20u);
    // Twenty layers have 19 gaps: 880'000 / 19 = 46'315.8 µs, cut to 46'315. The last start is 19
    // × 46'315 = 879'985, so the rounding leaves it 15 µs short of 880 ms.
    EXPECT_EQ(entries[1].delay, microseconds(46'315));
    EXPECT_EQ(entries.back().delay, microseconds(879'985));
    EXPECT_EQ(entries.front().kind, LayerEntranceKind::other);
}

TEST(LayerEntranceTimelineTest, AFullCanvasBottomLeadsAsTheBackground) {
    std::vector<LayerPtr> layers = plainLayers(5);
    // The front of the vector is the bottom of the stack, which is the place where a covering
    // layer counts as background.
    layers.insert(layers.begin(), plain("bottom", QRectF(0, 0, 100, 100)));
    const auto entries = buildLayerEntranceTimeline(layers, kCanvas);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].kind, LayerEntranceKind::background);
    // The background starts at 0, the first ordinary layer at 120 ms and each later one 70 ms
    // after the one before: 120 + 4 × 70 = 400.
    const std::vector<milliseconds> starts{milliseconds(0),   milliseconds(120), milliseconds(190),
                                           milliseconds(260), milliseconds(330), milliseconds(400)};
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].delay, starts[i]) << i;
    // The total is the last start plus the 440 ms that this last entrance itself takes.
    EXPECT_EQ(layerEntranceTotal(entries), milliseconds(400 + 440));
    // 89 % of the canvas is not a background.
    layers.front() = plain("bottom", QRectF(0, 0, 89, 100));
    const auto ordinary = buildLayerEntranceTimeline(layers, kCanvas);
    EXPECT_EQ(ordinary[0].kind, LayerEntranceKind::other);
    // With no background to wait for, the bottom layer starts at once and the 120 ms lead is gone.
    EXPECT_EQ(ordinary[0].delay, microseconds(0));
}

TEST(LayerEntranceTimelineTest, WhoTakesPartAndWithWhichKind) {
    LayerCommon clipped = commonOf("clipped");
    clipped.clipToBelow = true;
    LayerCommon hidden = commonOf("hidden");
    hidden.isVisible = false;
    GroupFields frame;
    frame.isFrame = true;
    // Six layers go in and four come out in the same order: the hidden and the clipped one are
    // left out. A group with isFrame set enters as an image, a plain group as a group, and the
    // children g1 and f1 get no entry of their own.
    const std::vector<LayerPtr> layers{
        std::make_shared<PlainLayer>(hidden),
        std::make_shared<PlainLayer>(clipped),
        std::make_shared<const TextLayer>(commonOf("text"), TextLayerFields{}),
        std::make_shared<const GroupLayer>(commonOf("group"), std::vector<LayerPtr>{plain("g1")}),
        std::make_shared<const GroupLayer>(commonOf("frame"), std::vector<LayerPtr>{plain("f1")}, frame),
        std::make_shared<const ImageLayer>(commonOf("image"), QByteArray(), ImageLayerFields{}),
    };
    const auto entries = buildLayerEntranceTimeline(layers, kCanvas);
    std::vector<std::pair<std::string, LayerEntranceKind>> seen;
    for (const auto& entry : entries) seen.emplace_back(entry.layerId, entry.kind);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, LayerEntranceKind>>{{"text", LayerEntranceKind::text},
                                                                            {"group", LayerEntranceKind::group},
                                                                            {"frame", LayerEntranceKind::image},
                                                                            {"image", LayerEntranceKind::image}}));
    // Two layers are too few for an entrance, so the timeline is empty. Three are enough, as the
    // controller tests show.
    EXPECT_TRUE(buildLayerEntranceTimeline(plainLayers(2), kCanvas).empty());
}

// The controller owns the ticker it gets from the factory, and the test reaches that ticker
// through the shared probe: it sends frames and sees whether the ticker runs.
struct ControllerFixture : ::testing::Test {
    std::shared_ptr<test::TickerProbe> probe = std::make_shared<test::TickerProbe>();
    LayerEntranceController controller{[this] { return std::make_unique<test::ManualTicker>(probe); }};
    int notices = 0;
    Subscription heard = controller.addListener([this] { ++notices; });
};

TEST_F(ControllerFixture, RunsUntilTheLastEntranceEnds) {
    // An arm that yields no entries returns false and stays silent, so the counts below start from
    // zero.
    EXPECT_FALSE(controller.arm({plainLayers(2)}, kCanvas));
    EXPECT_EQ(notices, 0);
    ASSERT_TRUE(controller.arm({plainLayers(3), plainLayers(2)}, kCanvas));
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(probe->running);
    const microseconds total = controller.total();
    // Three layers have two gaps, so the run lasts 2 × 70 + 440 = 580 ms. The second list adds
    // nothing to it; five layers in one list would need 4 × 70 + 440 = 720 ms.
    EXPECT_EQ(total, milliseconds(2 * 70 + 440));
    probe->frame(16'000);
    EXPECT_EQ(controller.elapsed(), microseconds(16'000));
    EXPECT_EQ(notices, 2);
    // A frame exactly at the total already ends the run: the entries go, the ticker stops, and
    // listeners hear one notice for all of it.
    probe->frame(total.count());
    EXPECT_TRUE(controller.entries().empty());
    EXPECT_FALSE(probe->running);
    EXPECT_EQ(notices, 3);
}

TEST_F(ControllerFixture, RemovingTheLastEntryFinishesOnce) {
    ASSERT_TRUE(controller.arm({plainLayers(3)}, kCanvas));
    controller.remove("absent");
    EXPECT_EQ(notices, 1);
    controller.remove("l0");
    controller.remove("l1");
    // One notice came from arm and one from each of the two removals; the unknown id caused none.
    EXPECT_EQ(notices, 3);
    controller.remove("l2");
    EXPECT_EQ(notices, 4);
    EXPECT_TRUE(controller.entries().empty());
    EXPECT_FALSE(controller.ticking());
    // The run ended with the last removal, so finishing again must not notify a second time.
    controller.finish();
    EXPECT_EQ(notices, 4);
}

}  // namespace
}  // namespace vd
