// Equality, hashing and copying of the timeline's values: clamped accessors, clear flags, the
// settings' copy rules, order-free sets and maps, and -0.0 hashing as 0.0.
#include "services/showcase/timeline/showcase_timeline.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace vd {
namespace {

// Equality and hash both have to read the clamped accessor: 200 reads as 180, so keys holding 180
// and 200 are equal and must share a hash. If the hash took the raw number instead, a hashed
// container could keep two entries for equal keys.
TEST(ShowcaseValues, ClampedKeysCompareAndHashByTheirAccessors) {
    EXPECT_EQ(ShowcaseFoldKey{180}, ShowcaseFoldKey{200});
    EXPECT_EQ(ShowcaseFoldKey{180}.hash(), ShowcaseFoldKey{200}.hash());
    EXPECT_EQ(ShowcaseFoldKey{200}.angleDeg(), 180.0);

    // A radius of 0.0 lies under the lower bound, so the accessor answers 0.02.
    const ShowcaseBlurKey narrow{0.5, 0.5, 0.0};
    EXPECT_EQ(narrow.radius(), 0.02);
    const ShowcaseBlurKey moved = narrow.copyWith(0.9);
    EXPECT_EQ(moved.rawRadius, 0.02);  // a copy normalises the numbers it does not change
    EXPECT_EQ(moved.rawCx, 0.9);
    // A number passed to the copy reaches the raw field as given, here 5.0; the 0.02 seen above
    // comes from carrying over the source's own clamped radius.
    EXPECT_EQ(narrow.copyWith(std::nullopt, std::nullopt, 5.0).rawRadius, 5.0);
}

// Comparison treats -0.0 and 0.0 as equal although their bits differ, so a hash taken straight
// from the bits would give equal values different hashes. Each kind of value here must fold the
// sign away before hashing.
TEST(ShowcaseValues, NegativeZeroEqualsZeroAndHashesAlike) {
    const ShowcaseOrbitKey a{ShowcaseAnchor::deviceCenter, -0.0};
    const ShowcaseOrbitKey b{ShowcaseAnchor::deviceCenter, 0.0};
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    // This also pins the default free key, which has to compare equal to {0, 0, 0.36}.
    const ShowcaseFreeKey fa{{-0.0, 0, 0.36}};
    EXPECT_EQ(fa, ShowcaseFreeKey{});
    EXPECT_EQ(fa.hash(), ShowcaseFreeKey{}.hash());
    EXPECT_EQ(ShowcaseEasing::bezier(-0.0, 0, 1, 1).hash(), ShowcaseEasing::bezier(0, 0, 1, 1).hash());
}

// A NaN equals nothing, itself included, so a key that stored one would no longer equal its own
// copy. Infinity is refused as well, and one bad component of a vector is enough to make the copy
// throw.
TEST(ShowcaseValues, CopiesRefuseNumbersThatAreNotFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(ShowcaseOrbitKey{}.copyWith(std::nullopt, nan), std::invalid_argument);
    EXPECT_THROW(ShowcaseEasing::bezier(0, INFINITY, 1, 1), std::invalid_argument);
    EXPECT_THROW(ShowcaseSettings{}.copyWith({.envFill = nan}), std::invalid_argument);
    EXPECT_THROW(ShowcaseLensKey{}.copyWith(std::nullopt, std::nullopt, glm::dvec3(0, nan, 0)), std::invalid_argument);
}

TEST(ShowcaseValues, EasingsPrintAndCompareByKind) {
    EXPECT_EQ(ShowcaseEasing::ease().toString(), "ease");
    // The kind takes part in equality: a custom bezier does not equal the named ease, whatever its
    // control points are. The text form prints the whole number 1 as 1.0.
    const ShowcaseEasing custom = ShowcaseEasing::bezier(0.25, 0.1, 0.25, 1);
    EXPECT_EQ(custom.toString(), "bezier(0.25, 0.1, 0.25, 1.0)");
    EXPECT_NE(custom, ShowcaseEasing::ease());
    // Only the x coordinates are held to 0..1, so -0.2 compares as 0 and 1.3 as 1, while the y
    // values -0.5 and 1.5 pass and let a curve overshoot. The x axis is time, which must not leave
    // the segment.
    const ShowcaseEasing wild = ShowcaseEasing::bezier(-0.2, -0.5, 1.3, 1.5);
    EXPECT_EQ(wild, (ShowcaseEasing{ShowcaseEasingKind::bezier, 0, -0.5, 1, 1.5}));
}

TEST(ShowcaseValues, KeyCopiesKeepWhatTheyAreNotGiven) {
    const ShowcaseLensKey focused{4, 0, glm::dvec3(1, 2, 3)};
    // The clear flag wins over a new value given in the same call.
    EXPECT_FALSE(focused.copyWith(std::nullopt, std::nullopt, glm::dvec3(4, 5, 6), true).focusPoint.has_value());
    const ShowcaseIconKey icon{ShowcaseIconSlot::grid, 1, 0.3, -0.4};
    const ShowcaseIconKey bigger = icon.copyWith(std::nullopt, 2.0);
    EXPECT_EQ(bigger.offsetX, 0.3);
    EXPECT_EQ(bigger.offsetY, -0.4);
    EXPECT_EQ(bigger.scale, 2.0);
    // The parser knows the dotted spelling and not the enumerator's name. Unknown text, a number
    // and a null all answer nullopt and do not throw.
    EXPECT_EQ(showcaseAnchorParse(Json("device.screen")), ShowcaseAnchor::deviceScreen);
    EXPECT_EQ(showcaseAnchorParse(Json("deviceScreen")), std::nullopt);
    EXPECT_EQ(showcaseAnchorParse(Json(3)), std::nullopt);
    EXPECT_EQ(showcaseAnchorParse(Json()), std::nullopt);
}

TEST(ShowcaseValues, SettingsCopyClampsAndClears) {
    const ShowcaseSettings base;
    // Durations are clamped to 1000..30000 ms, so 500 becomes 1000 and 45000 becomes 30000.
    EXPECT_EQ(base.copyWith({.durationMs = 500}).durationMs, 1000);
    EXPECT_EQ(base.copyWith({.durationMs = 45000}).durationMs, 30000);
    const ShowcaseSettings sixty = base.copyWith({.fps = 60});
    EXPECT_EQ(sixty.fps, 60);
    // An unsupported frame rate is not moved to a near one: asking for 24 leaves the copy at its
    // 60.
    EXPECT_EQ(sixty.copyWith({.fps = 24}).fps, 60);
    EXPECT_FALSE(base.copyWith({.finishId = "silver", .clearFinish = true}).finishId.has_value());
    EXPECT_EQ(base.copyWith({.envFill = 1.5}).envFill, 1.0);
    EXPECT_FALSE(base.copyWith({.envFill = 0.5}).copyWith({.clearEnvFill = true}).envFill.has_value());
    EXPECT_EQ(base.copyWith({.environmentIntensity = -1}).environmentIntensity, 0.0);
    EXPECT_EQ(base.copyWith({.keyboardBacklight = 2}).keyboardBacklight, 1.0);

    ShowcaseSettings seeded;
    // The field is set directly here, and a copy that changes something else must carry it along.
    seeded.seedBackdrop = 0xFF123456u;
    EXPECT_EQ(seeded.copyWith({.durationMs = 2000}).seedBackdrop, 0xFF123456u);
}

TEST(ShowcaseValues, DecoyNamesFollowTheDecoyIcons) {
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i) ten.push_back("/d/" + std::to_string(i) + ".png");
    const ShowcaseSettings s =
        ShowcaseSettings{}.copyWith({.decoyIcons = ten,
                                     .decoyNames = ShowcaseDecoyNames{{"/d/9.png", "Ninth"},
                                                                      {"/d/0.png", "abcdefghijklmnopqrstuvwxyz0123"},
                                                                      {"/d/1.png", "    "},
                                                                      {"/d/2.png", "  Mail  "},
                                                                      {"/d/3.png", "abcdefghijklmnopqrstuvw xyz"}}});
    EXPECT_EQ(s.decoyIcons.size(), 8u);
    // Ten icons are cut to eight, so "/d/9.png" goes and takes its label with it. A label is cut
    // to 24 characters and trimmed, and a blank one is dropped. The cut comes before the last
    // trim: the label of "/d/3.png" has a space as its 24th character, which leaves 23 letters.
    EXPECT_EQ(s.decoyNames, (ShowcaseDecoyNames{{"/d/0.png", "abcdefghijklmnopqrstuvwx"},
                                                {"/d/2.png", "Mail"},
                                                {"/d/3.png", "abcdefghijklmnopqrstuvw"}}));
    // Replacing the icons drops the labels of icons no longer listed.
    const ShowcaseSettings fewer = s.copyWith({.decoyIcons = std::vector<std::string>{"/d/2.png"}});
    EXPECT_EQ(fewer.decoyNames, (ShowcaseDecoyNames{{"/d/2.png", "Mail"}}));

    ShowcaseSettings a = fewer;
    ShowcaseSettings b = fewer;
    // Assigning the fields bypasses copyWith, so the two maps keep their opposite insertion orders
    // and the hash has to come out the same for both.
    a.decoyIcons = b.decoyIcons = {"x", "y"};
    a.decoyNames = ShowcaseDecoyNames{{"x", "X"}, {"y", "Y"}};
    b.decoyNames = ShowcaseDecoyNames{{"y", "Y"}, {"x", "X"}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
}

TEST(ShowcaseValues, PropsCompareFamiliesAsSetsAndKnowWhenTheyAreOn) {
    const ShowcaseProps a{{ShowcasePropFamily::rocks, ShowcasePropFamily::shapes}};
    const ShowcaseProps b{{ShowcasePropFamily::shapes, ShowcasePropFamily::rocks}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    // The count is clamped to 0..12: 20 gives 12 and -3 gives 0.
    EXPECT_EQ(a.copyWith({.count = 20}).count, 12);
    EXPECT_EQ(a.copyWith({.count = -3}).count, 0);
    EXPECT_FALSE(a.copyWith({.podium = "p", .clearPodium = true}).podium.has_value());

    // A podium alone switches the props on although nothing is scattered; with a count of 0 and no
    // podium they are off.
    const ShowcaseProps podiumOnly{.count = 0, .podium = "podium_round"};
    EXPECT_TRUE(podiumOnly.isOn());
    EXPECT_FALSE(podiumOnly.scatters());
    EXPECT_FALSE(ShowcaseProps{.count = 0}.isOn());
    EXPECT_TRUE(ShowcaseProps{.assetIds = {"prop_split_basalt"}}.hasSplitBasalt());
    // Naming the asset twice does not count as the split basalt, while naming it once does.
    EXPECT_FALSE((ShowcaseProps{.assetIds = {"prop_split_basalt", "prop_split_basalt"}}.hasSplitBasalt()));
}

TEST(ShowcaseValues, GradeNeutralityAndTimelineEquality) {
    EXPECT_TRUE(ShowcaseGrade{}.isNeutral());
    // A tone mapper other than the default is enough to end neutrality, even with the remaining
    // numbers untouched.
    EXPECT_FALSE(ShowcaseGrade{ShowcaseToneMapper::filmic}.isNeutral());

    ShowcaseTimeline one;
    one.orbit = {{0, {}}, {1000, ShowcaseOrbitKey{}.copyWith(std::nullopt, 90.0)}};
    ShowcaseTimeline two = one;
    EXPECT_EQ(one, two);
    EXPECT_EQ(one.hash(), two.hash());
    // Unlike the families and the labels above, keyframes compare in order: the same two entries
    // swapped make a different timeline.
    std::swap(two.orbit[0], two.orbit[1]);
    EXPECT_NE(one, two);
    EXPECT_EQ(ShowcaseTimeline{}, ShowcaseTimeline{});
}

}  // namespace
}  // namespace vd
