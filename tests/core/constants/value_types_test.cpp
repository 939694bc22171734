// The tile values are plain: they assign, sort and copy with clear flags, and their hashes
// agree with their equality.
#include "core/constants/home_screen_apps.h"
#include "core/constants/layered_art.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vd {
namespace {

QPainterPath square(const ArtCtx&) {
    QPainterPath p;
    p.addRect(0, 0, 10, 10);
    return p;
}

TEST(ShapeElementValue, CopyWithClearsOptionalsAndHashesAgreeWithEquality) {
    const ShapeElement stroked{square, SolidFill{0xFF112233u}, StrokeSpec{0.02}, GradientAnchor::mark,
                               true,   BlendMode::multiply};
    const ShapeElement plain = stroked.copyWith({}, {}, {}, {}, {}, {}, /*clearStroke=*/true, /*clearBlendMode=*/true);
    EXPECT_FALSE(plain.stroke);
    EXPECT_FALSE(plain.blendMode);
    EXPECT_EQ(plain.fill, stroked.fill);
    EXPECT_EQ(stroked.copyWith(), stroked);
    EXPECT_EQ(stroked.copyWith().hash(), stroked.hash());
    EXPECT_NE(plain, stroked);
    // -0.0 and 0.0 are one width.
    EXPECT_EQ((StrokeSpec{-0.0}).hash(), (StrokeSpec{0.0}).hash());
}

TEST(HomeScreenAppValue, AppsAssignAndSortInAVector) {
    std::vector<HomeScreenApp> apps = iphoneHomeScreenApps().gridApps;
    std::sort(apps.begin(), apps.end(), [](const HomeScreenApp& a, const HomeScreenApp& b) { return a.name < b.name; });
    EXPECT_TRUE(std::is_sorted(apps.begin(), apps.end(),
                               [](const HomeScreenApp& a, const HomeScreenApp& b) { return a.name < b.name; }));
    HomeScreenApp first = apps.front();
    first = blankHomeScreenApp();
    EXPECT_TRUE(first.blank);
}

}  // namespace
}  // namespace vd
