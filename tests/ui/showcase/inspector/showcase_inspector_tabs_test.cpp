/*
 * Checks how the inspector's tab bar and cards react to timeline edits, seeks, playback, tab
 * selection and stored preferences. Most tests build an InspectorFixture, change state through its
 * studio, its notifiers or a mouse click, and then read the widgets back. The shown tab is read
 * straight after a change, while rebuilt cards and dots are usually read after a short wait that
 * lets the event loop run. To tell a kept card from a rebuilt one the tests compare widget
 * pointers, so a card must be picked up before the change that may replace it.
 */
#include "inspector_fixture.h"

#include "services/showcase/editing/showcase_timeline_edits.h"
#include "state/showcase/ui_prefs/showcase_ui_prefs.h"
#include "ui/showcase/inspector/showcase_advanced_open.h"
#include "ui/showcase/inspector/showcase_inspector_tabs.h"
#include "ui/showcase/inspector/showcase_key_diamond.h"
#include "ui/widgets/scrub_input.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace vd {
namespace {

using testing::InspectorFixture;

// The expected numbers fit four unselected tabs and 8 of fixed spacing. The unselected width is
// (width - front - 8) / 4 held between 24 and 40, and the selected tab takes width - 8 - 4 *
// unselected. For 260 and 100 that is 152 / 4 = 38, leaving 100. For 200 and 100 it is 23, raised
// to 24, which leaves 96.
TEST(ShowcaseInspectorTabsTest, UnselectedTabsStayWithin24And40AndTheSelectedTakesTheRest) {
    struct Case {
        double width, front, selected, unselected;
    };
    const Case cases[] = {
        {100, 80, -4, 24},   // too narrow: the selected tab gets less than its label needs
        {200, 100, 96, 24},  //
        {260, 100, 100, 38},
        {400, 60, 232, 40},  // wide: the others stop at 40
    };
    for (const Case& c : cases) {
        const ShowcaseTabWidths widths = showcaseTabWidths(c.width, c.front);
        EXPECT_DOUBLE_EQ(widths.unselected, c.unselected) << c.width;
        EXPECT_DOUBLE_EQ(widths.selected, c.selected) << c.width;
    }
}

// The rule is checked twice: first on the bare function that maps a tab and a time to a yes or no,
// then on the dot widgets, which also depend on which tab is shown.
TEST(ShowcaseInspectorTabsTest, DotsMarkOtherTabsWithAKeyExactlyAtThePlayhead) {
    ShowcaseTimeline keyed;
    // The backdrop key counts for the Style tab and the lens key for Camera. Scene gets no key, so
    // it must stay unmarked at both times.
    keyed =
        showcaseWithKeyframe(keyed, ShowcaseTrackId::backdrop, {1000, ShowcaseBackdropKey{}, ShowcaseEasing::ease()});
    keyed = showcaseWithKeyframe(keyed, ShowcaseTrackId::lens, {1000, ShowcaseLensKey{}, ShowcaseEasing::ease()});
    // One millisecond past the key is already a miss, so the match has no tolerance.
    for (const auto& [t, style, camera] : {std::tuple{1000, true, true}, std::tuple{1001, false, false}}) {
        EXPECT_EQ(showcaseTabKeyedAt(ShowcaseInspectorTab::style, keyed, t), style);
        EXPECT_EQ(showcaseTabKeyedAt(ShowcaseInspectorTab::camera, keyed, t), camera);
        EXPECT_FALSE(showcaseTabKeyedAt(ShowcaseInspectorTab::scene, keyed, t));
    }

    InspectorFixture f(keyed);
    // isVisible() is false for a child of a window that was not shown, so without this line the
    // Camera dot could not be seen as visible.
    f.host.show();
    f.seek(1000);
    QTest::qWait(1);
    // A dot that does not exist and one that is hidden both count as no dot, so the checks hold
    // whichever way the tab bar leaves it out.
    const auto dot = [&f](ShowcaseInspectorTab tab) {
        auto* widget = f.inspector->findChild<QWidget*>(showcaseInspectorDotKey(tab));
        return widget && widget->isVisible();
    };
    // Style is shown, so only Camera carries a dot.
    EXPECT_FALSE(dot(ShowcaseInspectorTab::style));
    EXPECT_TRUE(dot(ShowcaseInspectorTab::camera));
    EXPECT_FALSE(dot(ShowcaseInspectorTab::scene));
    f.seek(1001);
    QTest::qWait(1);
    EXPECT_FALSE(dot(ShowcaseInspectorTab::camera));
}

// The stored name "light" is not one of the tab names used here, yet it must select Scene. A
// maintainer who changes the tab names has to keep such older values readable.
TEST(ShowcaseInspectorTabsTest, AStoredEightTabValueShowsItsSimpleTabAndFocusEditingBringsCamera) {
    auto prefs = std::make_shared<MemoryPreferenceStore>();
    prefs->setString("tessaryn_showcase_inspector_tab", "light");
    InspectorFixture f(ShowcaseTimeline{}, prefs);
    ShowcaseInspectorTabs* tabs = f.inspector->tabs();
    EXPECT_EQ(tabs->shown(), ShowcaseInspectorTab::scene);
    // Tapping the selected tab does nothing and writes nothing.
    QTest::mouseClick(tabs->findChild<QWidget*>(showcaseInspectorTabKey(ShowcaseInspectorTab::scene)), Qt::LeftButton);
    // The old name is still in the store, which shows that reading it does not rewrite it and that
    // the click on the already selected tab saved nothing.
    EXPECT_EQ(prefs->getString("tessaryn_showcase_inspector_tab"), "light");

    QTest::mouseClick(tabs->findChild<QWidget*>(showcaseInspectorTabKey(ShowcaseInspectorTab::video)), Qt::LeftButton);
    EXPECT_EQ(tabs->shown(), ShowcaseInspectorTab::video);
    // Turning focus editing on moves the inspector to Camera, but turning it off does not bring
    // Video back: the tab from before is not restored.
    f.providers.notifier(showcaseWorkspaceProvider).setFocusEditing(true);
    EXPECT_EQ(tabs->shown(), ShowcaseInspectorTab::camera);
    f.providers.notifier(showcaseWorkspaceProvider).setFocusEditing(false);
    EXPECT_EQ(tabs->shown(), ShowcaseInspectorTab::camera);
}

TEST(ShowcaseAdvancedOpenTest, LoadsKnownNamesAndStoresTheWholeListOnEachChange) {
    auto prefs = std::make_shared<MemoryPreferenceStore>();
    // The unknown name stands between two known ones, so the test shows that it is skipped without
    // losing what follows it.
    prefs->setStringList("tessaryn_showcase_advanced_open", {"rimLight", "nonsense", "keyLight"});
    ProviderContainer providers({preferenceStoreProvider.overrideWithValue(std::shared_ptr<PreferenceStore>(prefs))});
    ShowcaseAdvancedOpen& open = providers.notifier(showcaseAdvancedOpenProvider);
    EXPECT_EQ(providers.read(showcaseAdvancedOpenProvider),
              (ShowcaseAdvancedOpenSet{ShowcaseInspectorCard::rimLight, ShowcaseInspectorCard::keyLight}));
    // Each change writes the complete list again. The known names keep their stored order, the new
    // one goes to the end, and "nonsense" is gone from the store from this write on.
    open.set(ShowcaseInspectorCard::icon, true);
    EXPECT_EQ(prefs->getStringList("tessaryn_showcase_advanced_open"),
              (std::vector<std::string>{"rimLight", "keyLight", "icon"}));
    for (ShowcaseInspectorCard card :
         {ShowcaseInspectorCard::rimLight, ShowcaseInspectorCard::keyLight, ShowcaseInspectorCard::icon})
        open.set(card, false);
    EXPECT_EQ(prefs->getStringList("tessaryn_showcase_advanced_open"), std::vector<std::string>{});
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

// A change makes the shown tab's cards again and leaves the hidden tabs' as they were, as an
// agent's write of a long timeline would otherwise make every card of every tab each time.
TEST(ShowcaseInspectorTabsTest, AChangeMakesTheShownTabAgainAndAHiddenTabWhenItIsShown) {
    InspectorFixture f;
    f.show(ShowcaseInspectorTab::style);
    ShowcaseInspectorTabs* tabs = f.inspector->tabs();
    // A QPointer turns null when its widget is deleted, so it can tell a destroyed card from a
    // kept one without touching freed memory.
    const QPointer<QWidget> styleCard = tabs->cardsOf(ShowcaseInspectorTab::style).front();
    const QPointer<QWidget> cameraCard = tabs->cardsOf(ShowcaseInspectorTab::camera).front();
    ShowcaseOrbitKey side;
    side.yawDeg = 40;
    // The edit changes the camera track, which the hidden Camera tab displays. That tab is
    // therefore out of date from here until it is shown.
    f.studio.setShowcase(showcaseWithKeyframe(f.showcase(), ShowcaseTrackId::camera, {0, side, ShowcaseEasing::ease()}));
    QTest::qWait(1);
    EXPECT_TRUE(styleCard.isNull()) << "the shown tab is made again";
    // This has to stop the test on failure, since the next check reads the card through the same
    // pointer.
    ASSERT_FALSE(cameraCard.isNull()) << "a hidden tab waits until it is shown";
    EXPECT_EQ(tabs->cardsOf(ShowcaseInspectorTab::camera).front(), cameraCard.data());

    // Showing the tab is what replaces its outdated card. The yaw field of the new card then reads
    // 40, the value written while the tab was hidden.
    f.show(ShowcaseInspectorTab::camera);
    EXPECT_TRUE(cameraCard.isNull());
    auto* yaw = f.inspector->findChild<QWidget*>("showcase-camera-yaw")->findChild<ScrubInput*>();
    ASSERT_NE(yaw, nullptr);
    EXPECT_EQ(yaw->displayValue(), 40);
}

// Two device keys, 0 degrees at 0 ms and 90 degrees at 6000 ms, give a pose that differs at each
// time sought here, while the camera track has no keys. A seek during playback therefore changes
// what Device shows and leaves Camera's values alone.
TEST(ShowcaseInspectorTabsTest, DuringPlaybackTheShownTabFollowsWhatItShowsAndOthersCatchUpWhenShown) {
    ShowcaseTimeline turning;
    ShowcasePoseKey turned;
    turned.yawDeg = 90;
    turning = showcaseWithKeyframe(turning, ShowcaseTrackId::device, {0, ShowcasePoseKey{}, ShowcaseEasing::ease()});
    turning = showcaseWithKeyframe(turning, ShowcaseTrackId::device, {6000, turned, ShowcaseEasing::ease()});
    InspectorFixture f(turning);
    ShowcaseInspectorTabs* tabs = f.inspector->tabs();
    f.providers.notifier(showcaseInspectorTabProvider).select(ShowcaseInspectorTab::camera);
    // This card belongs to a hidden tab. It is used just for comparing addresses, so a plain
    // pointer is enough.
    QWidget* deviceCard = tabs->cardsOf(ShowcaseInspectorTab::device).front();
    f.providers.notifier(showcaseWorkspaceProvider).play();
    f.seek(1000);
    QTest::qWait(1);
    // The camera holds still while the device turns: the Camera tab's cards stay as they are.
    QWidget* cameraCard = tabs->cardsOf(ShowcaseInspectorTab::camera).front();
    f.seek(3000);
    QTest::qWait(1);
    EXPECT_EQ(tabs->cardsOf(ShowcaseInspectorTab::camera).front(), cameraCard);
    EXPECT_EQ(tabs->cardsOf(ShowcaseInspectorTab::device).front(), deviceCard);

    f.providers.notifier(showcaseInspectorTabProvider).select(ShowcaseInspectorTab::device);
    QTest::qWait(1);
    // The row is looked up again on each call, because following the playhead may replace the card
    // and leave an earlier ScrubInput pointer dangling.
    const auto yaw = [&f] {
        return f.inspector->findChild<QWidget*>("showcase-pose-yaw")->findChild<ScrubInput*>()->displayValue();
    };
    EXPECT_GT(yaw(), 0) << "the pose at 3000 ms";
    // The Device tab shows the turning pose: it follows the playhead.
    const double at3000 = yaw();
    // The yaw rises from 0 towards 90 over 6000 ms, so the value at 4500 ms must be above the one
    // at 3000 ms. The exact number depends on the easing and is not checked.
    f.seek(4500);
    QTest::qWait(1);
    EXPECT_GT(yaw(), at3000);
}

// A kept card was built at an earlier playhead time. Its diamond must read the playhead when it is
// tapped, or the key would land at 3100 ms, where the card was last seen, and not at 3200 ms.
TEST(ShowcaseInspectorTabsTest, AKeyDiamondOfACardKeptDuringPlaybackKeysWhereThePlayheadIs) {
    InspectorFixture f;
    f.providers.notifier(showcaseInspectorTabProvider).select(ShowcaseInspectorTab::camera);
    f.providers.notifier(showcaseWorkspaceProvider).play();
    f.seek(3100);
    QTest::qWait(1);
    QWidget* kept = f.inspector->findChild<QWidget*>(showcaseDiamondKey(ShowcaseTrackId::lens));
    f.seek(3200);
    QTest::qWait(1);
    auto* diamond =
        qobject_cast<ShowcaseKeyDiamond*>(f.inspector->findChild<QWidget*>(showcaseDiamondKey(ShowcaseTrackId::lens)));
    ASSERT_NE(diamond, nullptr);
    // Without this check the test could pass on a rebuilt diamond, which would know the new time
    // anyway.
    EXPECT_EQ(diamond, kept);
    diamond->tap();
    ASSERT_EQ(f.showcase().lens.size(), 1u);
    EXPECT_EQ(f.showcase().lens.front().tMs, 3200);
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

TEST(ShowcaseInspectorTabsTest, ATabKeepsItsScrollPositionThroughRebuildsAndTabSwitches) {
    ShowcaseTimeline region;
    region.settings.blurMode = ShowcaseBlurMode::region;
    InspectorFixture f(region);
    // The low height makes the Camera cards overflow. The assertion on the maximum below guards
    // this: with a shorter range setValue(200) would be clamped and the later comparisons would
    // fail for the wrong reason.
    f.host.resize(ShowcaseInspector::kWidth, 300);
    f.host.show();
    f.providers.notifier(showcaseInspectorTabProvider).select(ShowcaseInspectorTab::camera);
    QTest::qWait(1);
    QScrollBar* bar = f.inspector->tabs()->scrollOf(ShowcaseInspectorTab::camera)->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(200);
    f.seek(1000);
    QTest::qWait(1);
    // The scroll bar is fetched again after the seek, so the check reads the one in use even if
    // the rebuild replaced the scroll area.
    bar = f.inspector->tabs()->scrollOf(ShowcaseInspectorTab::camera)->verticalScrollBar();
    EXPECT_EQ(bar->value(), 200);
    f.providers.notifier(showcaseInspectorTabProvider).select(ShowcaseInspectorTab::video);
    f.providers.notifier(showcaseInspectorTabProvider).select(ShowcaseInspectorTab::camera);
    QTest::qWait(1);
    EXPECT_EQ(bar->value(), 200);
    // The offset is also held per tab in the notifier, outside the widgets, so it does not depend
    // on a scroll bar staying alive.
    EXPECT_EQ(f.providers.notifier(showcaseInspectorTabProvider).offsetOf(ShowcaseInspectorTab::camera), 200.0);
}

}  // namespace
}  // namespace vd
