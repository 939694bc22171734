// Device targets and checkerboard presets: table rows, landscape twins and lookups.
#include "core/constants/device_targets.h"
#include "core/constants/checker_presets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vd {
namespace {

TEST(DeviceTargetsTest, LookupIsExact) {
    // The tests below read rows by position up to index 28, the last of the 29, so adding or
    // removing a row shifts what they see.
    ASSERT_EQ(DeviceTargets::all().size(), 29u);
    const DeviceTarget* big = DeviceTargets::byId("iphone_6_9");
    // Stops the test here when the id is missing, since every check after it dereferences the
    // pointer.
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->width, 1320);
    EXPECT_EQ(big->height, 2868);
    EXPECT_EQ(big->label, "iPhone 6.9\"");
    EXPECT_EQ(big->slug, "iPhone-6.9");
    EXPECT_EQ(big->mockupAsset, "assets/mockups/iphone_6_9.png");
    // The second form is the same path without its leading "assets/".
    EXPECT_EQ(big->mockupInAssets(), "mockups/iphone_6_9.png");
    // Ids match case and all, and a miss gives null with no fallback row.
    EXPECT_EQ(DeviceTargets::byId("IPHONE_6_9"), nullptr);
    EXPECT_EQ(DeviceTargets::byId(""), nullptr);
}

TEST(DeviceTargetsTest, TableRows) {
    struct Row {
        size_t index;
        const char* id;
        const char* label;
        DevicePlatform platform;
        int width, height;
        const char* slug;
    };
    // Each row names its place in the table, so the order is checked along with the contents. The
    // last label spells the multiplication sign as its two UTF-8 bytes, and the space behind it
    // ends the hex escape.
    const Row rows[] = {
        {1, "iphone_6_9_landscape", "iPhone 6.9\" Landscape", DevicePlatform::iosPhone, 2868, 1320,
         "iPhone-6.9-Landscape"},
        {9, "iphone_duo_outer_landscape", "iPhone Duo Outer Landscape", DevicePlatform::iosPhone, 2034, 1398,
         "iPhone-Duo-Outer-Landscape"},
        {16, "ipad_12_9", "iPad Pro 12.9\" Portrait", DevicePlatform::iosTablet, 2048, 2732, "iPad-12.9"},
        {21, "ipad_9_7_landscape", "iPad 9.7\" Landscape", DevicePlatform::iosTablet, 2048, 1536, "iPad-9.7-Landscape"},
        {22, "apple_watch", "Apple Watch Portrait", DevicePlatform::appleWatch, 422, 514, "Apple-Watch"},
        {24, "android_phone", "Android Phone", DevicePlatform::androidPhone, 1080, 2400, "Android-Phone"},
        {28, "mac_2880x1800", "Mac 2880 \xC3\x97 1800", DevicePlatform::mac, 2880, 1800, "Mac-2880x1800"},
    };
    for (const Row& row : rows) {
        const DeviceTarget& t = DeviceTargets::all()[row.index];
        EXPECT_EQ(t.id, row.id);
        EXPECT_EQ(t.label, row.label);
        EXPECT_EQ(t.platform, row.platform);
        EXPECT_EQ(t.width, row.width);
        EXPECT_EQ(t.height, row.height);
        EXPECT_EQ(t.slug, row.slug);
    }
    EXPECT_EQ(DeviceTargets::all()[25].mockupAsset, "assets/mockups/macbook_pro.png");
    const QRectF mac = DeviceTargets::all()[26].screenRect;
    // QRectF stores a corner and a size, so the bottom is a computed sum and is compared with a
    // tolerance.
    EXPECT_NEAR(mac.left(), 0.116, 1e-12);
    EXPECT_NEAR(mac.bottom(), 0.891, 1e-12);
}

TEST(DeviceTargetsTest, LandscapeTwinsExchangeTheirAxes) {
    // Counts the pairs found, because a change to the id suffix would otherwise let the loop skip
    // every row and pass without checking anything.
    int twins = 0;
    for (const DeviceTarget& portrait : DeviceTargets::all()) {
        const DeviceTarget* landscape = DeviceTargets::byId(portrait.id + "_landscape");
        if (!landscape) continue;
        ++twins;
        EXPECT_EQ(landscape->width, portrait.height);
        EXPECT_EQ(landscape->height, portrait.width);
        EXPECT_EQ(landscape->platform, portrait.platform);
        // The screen rectangle is mirrored across the diagonal, not turned: left and top change
        // places, as do right and bottom. A portrait left of 0.1 and top of 0.2 become a landscape
        // left of 0.2 and top of 0.1, whereas a quarter turn would subtract one of the edges from
        // 1.
        const QRectF p = portrait.screenRect, l = landscape->screenRect;
        EXPECT_NEAR(l.left(), p.top(), 1e-12) << portrait.id;
        EXPECT_NEAR(l.top(), p.left(), 1e-12) << portrait.id;
        EXPECT_NEAR(l.right(), p.bottom(), 1e-12) << portrait.id;
        EXPECT_NEAR(l.bottom(), p.right(), 1e-12) << portrait.id;
    }
    EXPECT_EQ(twins, 12);
}

TEST(CheckerPresetsTest, FallBackToDark) {
    ASSERT_EQ(CheckerPresets::all().size(), 5u);
    const CheckerPreset& mauve = CheckerPresets::byId("mauve");
    EXPECT_EQ(mauve.lightCell, 0xFF4D3D6Bu);
    EXPECT_EQ(mauve.darkCell, 0xFF3A2E52u);
    EXPECT_EQ(CheckerPresets::byId("gray").label, "Neutral Gray");
    // Lookup here returns a reference and cannot report a miss. An unknown id, even a near
    // spelling such as "grey", gives the dark preset, unlike the device lookup, which returns
    // null.
    EXPECT_EQ(CheckerPresets::byId("grey").id, "dark");
    EXPECT_EQ(CheckerPresets::byId("").id, "dark");
}

}  // namespace
}  // namespace vd
