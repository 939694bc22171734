#include "ui/showcase/screen/showcase_viewport.h"
#include "state/showcase/edit_scope/showcase_screen_texture_size.h"
#include "ui/showcase/screen/showcase_screen_notices.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(ShowcaseFrameRectTest, LargestFrameOfTheAspectWithAMarginOnEverySide) {
    // 16:9 in a tall viewport: as wide as the viewport less 48 px, centred vertically.
    EXPECT_EQ(showcaseFrameRect({448, 1000}, 16.0 / 9.0), QRectF(24, 500 - 112.5, 400, 225));
    // 9:16 in a wide viewport: as tall as the viewport less 48 px.
    EXPECT_EQ(showcaseFrameRect({1000, 368}, 9.0 / 16.0), QRectF(500 - 90, 24, 180, 320));
    // Too small to leave the margin: 1 px in that direction, still a frame.
    const QRectF tiny = showcaseFrameRect({0, 0}, 9.0 / 16.0);
    EXPECT_DOUBLE_EQ(tiny.height(), 1.0);
    EXPECT_DOUBLE_EQ(tiny.width(), 0.5625);
}

TEST(ShowcaseScreenTextureTest, WidthFollowsThePhysicalScreenWithinBounds) {
    EXPECT_EQ(showcaseScreenTextureWidth(0.0715), 1320);
    EXPECT_EQ(showcaseScreenTextureWidth(0.3), 4096);
    EXPECT_EQ(showcaseScreenTextureWidth(0.01), 1200);
    EXPECT_EQ(showcaseScreenTextureWidth(std::nullopt), 1200);
    EXPECT_EQ(showcaseScreenTextureWidth(-1.0), 1200);
    // An iPhone scene without geometry.
    EXPECT_EQ(showcaseScreenTextureSize(std::nullopt, 0.4612676056338028, false), QSize(1200, 2602));
    EXPECT_EQ(showcaseScreenTextureSize(std::nullopt, 0.4612676056338028, true), QSize(1728, 3746));
}

TEST(ShowcaseScreenNoticesTest, EachMissingPathIsReportedOncePerSet) {
    std::set<std::string> shown;
    EXPECT_TRUE(showShowcaseMissingIconNotice("/a/icon.png", shown));
    EXPECT_FALSE(showShowcaseMissingIconNotice("/a/icon.png", shown));
    EXPECT_TRUE(showShowcaseMissingScreenNotice("/a/clip.mp4", shown));
    std::set<std::string> secondViewport;
    EXPECT_TRUE(showShowcaseMissingScreenNotice("/a/clip.mp4", secondViewport));
    EXPECT_EQ(showcaseNoticeFileName("C:\\Users\\me\\clip.mov"), QStringLiteral("clip.mov"));
    EXPECT_EQ(showcaseNoticeFileName("plain.png"), QStringLiteral("plain.png"));
}

}  // namespace
}  // namespace vd
