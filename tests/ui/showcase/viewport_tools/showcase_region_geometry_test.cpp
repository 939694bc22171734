#include "ui/showcase/viewport_tools/showcase_region_geometry.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(ShowcaseRegionGeometryTest, HitTestingPrefersTheKnobAndReachesBeyondTheFrame) {
    const QRectF frame(100, 50, 400, 300);
    // A circle of 0.5 x 300 = 150 px round the frame's centre (300, 200), reaching past its edges.
    const ShowcaseBlurKey key{0.5, 0.5, 0.5, 0.5, 0.01};
    const QPointF centre(300, 200);
    const QPointF knob = showcaseRegionKnob(centre, 150);
    const struct {
        QPointF at;
        std::optional<ShowcaseRegionHandle> handle;
    } cases[] = {
        {centre, ShowcaseRegionHandle::move},
        {knob + QPointF(-7, 7), ShowcaseRegionHandle::resize},  // inside the circle, yet on the knob
        {centre + QPointF(157, 0), ShowcaseRegionHandle::resize},
        {centre + QPointF(0, -140), ShowcaseRegionHandle::move},  // above the frame, inside the circle
        {QPointF(110, 60), ShowcaseRegionHandle::draw},
        {QPointF(90, 40), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(showcaseRegionHit(c.at, frame, key), c.handle) << c.at.x() << "," << c.at.y();
}

TEST(ShowcaseRegionGeometryTest, DraggedKeysStoreRawValuesThatReadClamped) {
    const QRectF frame(0, 0, 400, 200);
    const ShowcaseBlurKey moved = showcaseRegionCentredAt(ShowcaseBlurKey{}, frame, QPointF(480, -20));
    EXPECT_DOUBLE_EQ(moved.rawCx, 1.2);
    EXPECT_DOUBLE_EQ(moved.cx(), 1.0);
    EXPECT_DOUBLE_EQ(moved.cy(), 0.0);
    const ShowcaseBlurKey grown = showcaseRegionThrough(ShowcaseBlurKey{}, frame, QPointF(200 + 400, 100));
    EXPECT_DOUBLE_EQ(grown.rawRadius, 2.0);
    EXPECT_DOUBLE_EQ(grown.radius(), 1.5);
    // A feather of 1 puts the inner radius at 0; of 0 on the outer one.
    EXPECT_EQ(showcaseRegionOnFrame(frame, ShowcaseBlurKey{0.5, 0.5, 0.3, 1, 0.01}).inner, 0);
    const ShowcaseRegionOnFrame hard = showcaseRegionOnFrame(frame, ShowcaseBlurKey{0.5, 0.5, 0.3, 0, 0.01});
    EXPECT_EQ(hard.inner, hard.outer);
}

}  // namespace
}  // namespace vd
