// The tile values are plain: they assign, sort and copy with clear flags, and their hashes
// agree with their equality.
#include "core/constants/appicon_border_presets.h"
#include "core/constants/checker_presets.h"
#include "core/constants/device_targets.h"
#include "core/constants/home_screen_apps.h"
#include "core/constants/layered_art.h"
#include "core/constants/studio_background_presets.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

// A plain function serves as the path builder. Copies of an element hold the same function, which
// lets them compare equal without building a path.
QPainterPath square(const ArtCtx&) {
    QPainterPath p;
    p.addRect(0, 0, 10, 10);
    return p;
}

TEST(ShapeElementValue, CopyWithClearsOptionalsAndHashesAgreeWithEquality) {
    const ShapeElement stroked{square, SolidFill{0xFF112233u}, StrokeSpec{0.02}, GradientAnchor::mark,
                               true,   BlendMode::multiply};
    // An empty argument means "keep the old value", so it cannot also mean "remove it". The two
    // optional members therefore have flags of their own, which come after the six values.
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
    // Sorting moves elements about by assignment, so this would not even compile if a const or
    // reference member made the type unassignable.
    std::sort(apps.begin(), apps.end(), [](const HomeScreenApp& a, const HomeScreenApp& b) { return a.name < b.name; });
    EXPECT_TRUE(std::is_sorted(apps.begin(), apps.end(),
                               [](const HomeScreenApp& a, const HomeScreenApp& b) { return a.name < b.name; }));
    HomeScreenApp first = apps.front();
    first = blankHomeScreenApp();
    EXPECT_TRUE(first.blank);

    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // The arguments go by position: name, plate, art, picture, the part of the picture to use, and
    // the blank flag. The two flags used below then remove the picture and its source rectangle.
    const HomeScreenApp pictured = blankHomeScreenApp().copyWith("Pic", {}, {}, picture, QRectF(0, 0, 2, 2), false);
    EXPECT_EQ(pictured.copyWith().hash(), pictured.hash());
    const HomeScreenApp cleared = pictured.copyWith({}, {}, {}, {}, {}, {}, true, true);
    EXPECT_FALSE(cleared.image);
    EXPECT_FALSE(cleared.imageSource);
    // A difference in the seventh decimal of the height is enough to make two apps unequal.
    EXPECT_NE(pictured, pictured.copyWith({}, {}, {}, {}, QRectF(0, 0, 2, 2.0000001)));
    const HomeScreenAppSet& set = iphoneHomeScreenApps();
    EXPECT_EQ(set.copyWith(), set);
    EXPECT_EQ(set.copyWith().hash(), set.hash());
    // Only the dock list is emptied, so the hash must take it into account.
    EXPECT_NE(set.copyWith({}, std::vector<HomeScreenApp>{}).hash(), set.hash());
    // NaN is refused when the copy is made. It is not equal to itself, so a finish holding it
    // would differ from its own copy.
    EXPECT_THROW(set.finish.copyWith(std::nan("")), std::invalid_argument);
}

TEST(CatalogValues, EqualEntriesHashAlikeAndTheRectangleComparesExactly) {
    const DeviceTarget& first = DeviceTargets::all().front();
    DeviceTarget copy = first;
    EXPECT_EQ(copy, first);
    EXPECT_EQ(copy.hash(), first.hash());
    // setLeft moves the left edge and keeps the right one, so the width changes with it. A shift
    // of 1e-12 already makes the target unequal, which means rectangles are compared without
    // tolerance.
    copy.screenRect.setLeft(copy.screenRect.left() + 1e-12);
    EXPECT_NE(copy, first);
    for (const CheckerPreset& preset : CheckerPresets::all()) EXPECT_EQ(CheckerPreset(preset).hash(), preset.hash());
    // Different values may share a hash in principle. The check says that these neighbouring
    // entries do not, as they would if the hash ignored what sets them apart.
    EXPECT_NE(StudioBackgroundPresets::all()[0].hash(), StudioBackgroundPresets::all()[1].hash());
    EXPECT_NE(appIconBorderPresets()[0].hash(), appIconBorderPresets()[1].hash());
}

}  // namespace
}  // namespace vd
