// The five device scenes, their tile outline and copies, and the screen cut-outs.
#include "core/constants/appicon_device_scenes.h"
#include "core/constants/home_screen_apps.h"
#include "core/constants/screen_cutout.h"
#include "core/geometry/app_icon_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vd {
namespace {

TEST(DeviceScenesTest, FiveScenes) {
    EXPECT_EQ(iphoneScene().screenAspect, 0.4612676056338028);
    // The addresses are compared, so the scene has to refer to the one shared app set. A copy with
    // equal contents would fail.
    EXPECT_EQ(iphoneScene().apps.get(), &iphoneHomeScreenApps());
    EXPECT_EQ(androidScene().apps.get(), &androidHomeScreenApps());
    EXPECT_EQ(androidScene().cornerRadiusFraction, 0.29);
    EXPECT_EQ(androidScene().cornerSmoothing, 0.8);
    EXPECT_FALSE(androidScene().showsPageDots);
    const AppIconDeviceScene& mac = macScene();
    EXPECT_EQ(mac.kind, AppIconDeviceKind::mac);
    EXPECT_EQ(mac.gridColumns, 2);
    EXPECT_EQ(mac.slotColumn, 1);
    EXPECT_EQ(mac.artworkInset, 0.1);
    EXPECT_EQ(mac.dockCount, 7);
    EXPECT_EQ(mac.dockSlot, 4);
    EXPECT_TRUE(mac.gridFromRight);
    EXPECT_EQ(mac.gridTop, 0.075);
    EXPECT_EQ(mac.apps.get(), &iphoneHomeScreenApps());
    EXPECT_EQ(duoOuterScene().layout, AppIconSceneLayout::foldOuter);
    EXPECT_EQ(duoOuterScene().dockCount, 3);
    EXPECT_EQ(duoInnerScene().gridColumns, 8);
    EXPECT_EQ(duoInnerScene().tileFraction, 0.065);
    EXPECT_TRUE(duoInnerScene().isFoldLayout());
    EXPECT_FALSE(iphoneScene().isFoldLayout());
    EXPECT_EQ(appIconKeylineToneText(AppIconKeylineTone::dark), "AppIconKeylineTone.dark");
}

TEST(DeviceScenesTest, IconOutlineAndCopy) {
    const QRectF square(0, 0, 100, 100);
    // The paths are compared for equality, so the scene must pass its smoothing of 0.8 on to the
    // squircle builder. The next check, with 0.6, shows that this value really changes the
    // outline.
    EXPECT_EQ(androidScene().iconPath(square), appIconSquirclePath(square, 0.8));
    EXPECT_NE(androidScene().iconPath(square), appIconSquirclePath(square, 0.6));
    for (const AppIconDeviceScene* scene : {&iphoneScene(), &macScene(), &duoOuterScene(), &duoInnerScene()}) {
        EXPECT_EQ(scene->iconPath(square), appIconMaskPath(square, AppIconMaskKind::squircle));
    }
    // A scene's own corner fraction shapes its tiles: (93, 14) lies inside a corner of
    // radius 29 but outside one of radius 40.
    const AppIconDeviceScene wideCorners{
        .kind = AppIconDeviceKind::android, .cornerRadiusFraction = 0.4, .cornerSmoothing = 0.0};
    // On a tile of 100 a fraction of 0.4 gives a radius of 40, with the corner's centre at (60,
    // 40). The point (93, 14) is about 42 away from it and so outside. With radius 29 the centre
    // is (71, 29) and the distance about 26.6, so the point is inside.
    EXPECT_FALSE(wideCorners.iconPath(square).contains(QPointF(93, 14)));
    // Between x = 40 and x = 60 the top edge is straight, so a point just below it stays inside
    // even with wide corners.
    EXPECT_TRUE(wideCorners.iconPath(square).contains(QPointF(50, 1)));
    EXPECT_TRUE(appIconSquirclePath(square, 0.0).contains(QPointF(93, 14)));

    // The first argument replaces the dock count and omitted ones keep their values. Setting it
    // back to 3 must therefore give a scene equal to the source.
    const AppIconDeviceScene outer4 = duoOuterScene().copyWith(4);
    EXPECT_EQ(outer4.dockCount, 4);
    EXPECT_EQ(outer4.layout, AppIconSceneLayout::foldOuter);
    EXPECT_EQ(outer4.slotColumn, 0);
    EXPECT_EQ(outer4.copyWith(3), duoOuterScene());
    EXPECT_EQ(macScene().copyWith(), macScene());
    EXPECT_NE(macScene().copyWith(22, 19), macScene());
    EXPECT_EQ(macScene().copyWith(22, 19).dockSlot, 19);
    // An explicit nullopt means "keep", while -1 is an ordinary value and is stored as given.
    EXPECT_EQ(iphoneScene().copyWith(std::nullopt, std::nullopt, -1).slotColumn, -1);
}

TEST(ScreenCutoutTest, PlacedByFractionsOfTheScreen) {
    // The height is twice the width, so a fraction taken of the wrong side would be off by a
    // factor of two.
    const QRectF screen(0, 0, 1000, 2000);
    const QRectF hole = screenCutoutPath(ScreenCutout::punchHole, screen).boundingRect();
    EXPECT_NEAR(hole.width(), 73, 1e-9);
    EXPECT_NEAR(hole.center().x(), 500, 1e-9);
    EXPECT_NEAR(hole.center().y(), 80.4, 1e-9);

    const QRectF island = screenCutoutPath(ScreenCutout::island, screen).boundingRect();
    EXPECT_NEAR(island.width(), 310.3, 1e-9);
    EXPECT_NEAR(island.top(), 32.8, 1e-9);
    EXPECT_NEAR(island.height(), 81.6, 1e-9);

    // This screen does not start at the origin, so the hole must move with it. Its centre is
    // expected 52.5 in from the right edge, at 10 + 510 - 52.5 = 467.5, and 51.5 below the top, at
    // 71.5.
    const QRectF cover = screenCutoutPath(ScreenCutout::duoCover, QRectF(10, 20, 510, 700)).boundingRect();
    EXPECT_NEAR(cover.center().x(), 10 + 510 - 52.5, 1e-9);
    EXPECT_NEAR(cover.center().y(), 20 + 51.5, 1e-9);
    EXPECT_NEAR(cover.width(), 34, 1e-9);
    EXPECT_TRUE(screenCutoutPath(ScreenCutout::none, screen).isEmpty());
    EXPECT_EQ(screenCutoutText(ScreenCutout::punchHole), "ScreenCutout.punchHole");
}

}  // namespace
}  // namespace vd
