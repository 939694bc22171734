// The viewport's zoom transition: the start pose at once, eased frames, and the target whole on
// the first frame at or past 120 ms.
#include "manual_ticker.h"

#include "editor/viewport/viewport_zoom_animator.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// Drives the zoom animator by hand and watches what it hands out. Each state the animator applies
// is appended to `applied`, while its ticker shares `probe` with the tests, which push frames with
// timestamps in microseconds and read whether the ticker is still running. The member order
// matters: members are built in the order they are declared, so `probe` has to exist before the
// animator that receives a ticker made from it.
struct AnimatorFixture : ::testing::Test {
    std::shared_ptr<test::TickerProbe> probe = std::make_shared<test::TickerProbe>();
    std::vector<ViewportState> applied;
    ViewportZoomAnimator animator{[this](const ViewportState& state) { applied.push_back(state); },
                                  std::make_unique<test::ManualTicker>(probe)};

    ViewportState from = ViewportState{}.copyWith(QPointF(0, 0), 1.0, QSizeF(800, 600));
    ViewportState target = ViewportState{}.copyWith(QPointF(100, -50), 3.0, QSizeF(800, 600), std::nullopt,
                                                    std::nullopt, QPointF(0, 400));
};

TEST_F(AnimatorFixture, EndsExactlyOnTheTargetAtThe128MsFrame) {
    animator.animate(from, target);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].zoom, 1.0);
    EXPECT_EQ(applied[0].pan, QPointF(0, 0));
    EXPECT_EQ(applied[0].activePageOrigin, QPointF(0, 400));  // the target's other fields at once
    // These eight frames, 0 to 112 ms, all fall short of 120 ms, so the move must still be
    // running.
    for (std::int64_t ms = 0; ms <= 112; ms += 16) probe->frame(ms * 1000);
    EXPECT_TRUE(probe->running);
    EXPECT_NE(applied.back(), target);
    // Growth is checked from index 2: index 0 is the start pose and index 1 the frame at time 0,
    // where no time has passed and the zoom may not have moved yet.
    for (std::size_t i = 2; i < applied.size(); ++i) EXPECT_GT(applied[i].zoom, applied[i - 1].zoom) << i;
    probe->frame(128'000);
    EXPECT_EQ(applied.back(), target);
    EXPECT_FALSE(probe->running);
    EXPECT_FALSE(animator.target());
}

TEST_F(AnimatorFixture, ANewTransitionRestartsItsTime) {
    animator.animate(from, target);
    probe->frame(0);
    probe->frame(96'000);
    const ViewportState midway = applied.back();
    animator.animate(midway, from);
    probe->frame(0);
    probe->frame(16'000);
    EXPECT_NE(applied.back(), from);  // 16 ms into the new move, not 112
    EXPECT_LT(applied.back().zoom, midway.zoom);
    EXPECT_EQ(animator.target(), from);
}

TEST_F(AnimatorFixture, DisposedAnimatorsChangeNothing) {
    animator.dispose();
    // Without the earlier dispose this call would apply the start pose at once.
    animator.animate(from, target);
    EXPECT_TRUE(applied.empty());
    EXPECT_FALSE(animator.target());
}

}  // namespace
}  // namespace vd
