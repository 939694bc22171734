#include "ui/showcase/viewport_tools/showcase_focus_geometry.h"

#include "services/showcase/camera/showcase_focus.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vd {
namespace {

TEST(ShowcaseFocusGeometryTest, OffsetLabelsRoundToTenthsWithoutANegativeZero) {
    const struct {
        double metres;
        const char* text;
    } cases[] = {{-0.00004, "0.0 mm"}, {0.0012, "+1.2 mm"}, {0.00025, "+0.3 mm"}, {-0.00025, "-0.3 mm"},
                 {0.0015, "+1.5 mm"},  {0.0, "0.0 mm"},     {-0.002, "-2.0 mm"}};
    for (const auto& c : cases) EXPECT_EQ(showcaseFocusOffsetLabel(c.metres).toStdString(), c.text) << c.metres;
}

TEST(ShowcaseFocusGeometryTest, TheRingAndRulerFollowTheAperture) {
    const QPointF p(200, 200);
    for (const auto& [fStop, radius] : {std::pair{1.4, 22.0}, std::pair{22.0, 84.0}}) {
        const double r = showcaseApertureRingRadius(fStop);
        EXPECT_NEAR(r, radius, 1e-9);
        // The ruler starts 16 px below the ring: 38 px below the point at f/1.4, 100 px at f/22.
        EXPECT_NEAR(showcaseFocusRulerRect(p, r).top() - p.y(), radius + 16, 1e-9);
    }
}

TEST(ShowcaseFocusGeometryTest, HitTestingPrefersRulerThenKnobThenRing) {
    const QPointF p(200, 200);
    const double r = 40;
    const struct {
        QPointF at;
        std::optional<ShowcaseFocusHandle> handle;
    } cases[] = {
        {p, ShowcaseFocusHandle::crosshair},
        {p + QPointF(r + 7, 0), ShowcaseFocusHandle::ring},
        {p + QPointF(r + 9, 0), std::nullopt},
        {showcaseFocusKnob(p, r) + QPointF(8, -8), ShowcaseFocusHandle::ring},  // beyond the ring's band
        {QPointF(p.x(), p.y() + r + 16 + 40), ShowcaseFocusHandle::ruler},      // the caption under the ruler
        {QPointF(p.x() - 95, p.y() + r + 20), ShowcaseFocusHandle::ruler},
        {QPointF(p.x() - 97, p.y() + r + 20), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(showcaseFocusHit(c.at, p, r), c.handle) << c.at.x() << "," << c.at.y();
}

TEST(ShowcaseFocusGeometryTest, DepthOfFieldWidensWithTheApertureAndReachesInfinity) {
    const ShowcaseDepthOfField wide = showcaseDepthOfField(0.36, 1.4, 1, 50, 1080);
    const ShowcaseDepthOfField narrow = showcaseDepthOfField(0.36, 22, 1, 50, 1080);
    EXPECT_LT(wide.nearOffsetM, 0);
    EXPECT_GT(wide.farOffsetM, 0);
    EXPECT_GT(narrow.farOffsetM - narrow.nearOffsetM, wide.farOffsetM - wide.nearOffsetM);
    // Blur off (amount 0) makes everything sharp: the far limit is infinite.
    EXPECT_TRUE(std::isinf(showcaseDepthOfField(0.36, 4, 0, 50, 1080).farOffsetM));
}

}  // namespace
}  // namespace vd
