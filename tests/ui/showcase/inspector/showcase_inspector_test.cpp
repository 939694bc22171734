/*
 * Runs the inspector from its input rows to the stored timeline: typed values, drags, switches,
 * tabs, Advanced cards and the device menu. Edits made in a row pass through the fixture's edit
 * road, which groups a drag into one undo step and gives each step a label, and the tests read the
 * result back as JSON, as a step count or as the last label. Showcases set directly on the studio
 * stand for changes from outside and bypass that road. Rows may be rebuilt after either kind of
 * change, so the tests look them up again by object name before using them.
 */
#include "inspector_fixture.h"

#include "framework/prefs/settings_preference_store.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "services/showcase/library/showcase_template.h"
#include "ui/showcase/inspector/showcase_advanced_open.h"
#include "ui/showcase/inspector/showcase_inspector_cards.h"
#include "ui/showcase/inspector/showcase_inspector_tabs.h"
#include "ui/showcase/inspector/showcase_podium_props_rows.h"
#include "ui/widgets/property/tessaryn_dropdown.h"
#include "ui/widgets/scrub_input.h"
#include "ui/widgets/tessaryn_card.h"
#include "ui/widgets/tessaryn_menu.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace vd {
namespace {

using testing::find;
using testing::InspectorFixture;
using testing::type;

// Covers the conversion between what a row shows and what is stored. The position row shows a
// hundred times the stored value, so 13.0 becomes 0.13, and the duration row takes seconds and
// stores milliseconds.
TEST(ShowcaseInspectorTest, TypedValuesLandInTheTimelineJson) {
    InspectorFixture f;
    type(find(f, "showcase-pose-x"), "13.0");
    const nlohmann::json pose = f.json()["tracks"]["device"];
    // The timeline started without device keys, so the typed value must create exactly one, at the
    // playhead's time 0.
    ASSERT_EQ(pose.size(), 1u) << pose.dump();
    EXPECT_EQ(pose[0]["t"], 0);
    EXPECT_DOUBLE_EQ(pose[0]["v"]["x"].get<double>(), 0.13);
    EXPECT_EQ(f.lastLabel(), "Device pose");

    // 12.3 seconds is stored as 12300 ms. 45 seconds is over the limit and is stored as the
    // maximum, 30000 ms, not refused.
    for (const auto& [typed, ms] : {std::pair{"12.3", 12300}, std::pair{"45", 30000}}) {
        type(find(f, "showcase-video-duration"), typed);
        EXPECT_EQ(f.json()["settings"]["duration"], ms) << typed;
    }
    // One step for the pose and one for each duration: a typed value is a complete edit and does
    // not merge with the one before it.
    EXPECT_EQ(f.steps(), 3u);
}

// A drag holds a gesture open on the edit road until it ends. If the row disappears first, its
// dragEnd never comes, so destroying the row has to close the gesture, or later edits would be
// folded into a drag that is over.
TEST(ShowcaseInspectorTest, ARowDestroyedMidDragEndsItsGestureWithOneStep) {
    InspectorFixture f;
    auto* input = find(f, "showcase-pose-yaw")->findChild<ScrubInput*>();
    ASSERT_NE(input, nullptr);
    input->dragStart(false);
    input->dragUpdate(40, false);
    ASSERT_TRUE(f.road().gestureHeld());
    // The Showcase is replaced from outside (a preset, another session): the drag is over and
    // the next edit is an ordinary step again.
    ShowcaseTimeline other;
    other.settings.durationMs = 9000;
    f.studio.setShowcase(other);
    // The rebuild that removes the dragged row runs from the event loop, so the gesture is checked
    // after the events are processed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.road().gestureHeld());
    type(find(f, "showcase-pose-x"), "5");
    EXPECT_EQ(f.lastLabel(), "Device pose");

    // A row deleted while it drags records its one step.
    auto* yaw = find(f, "showcase-pose-yaw");
    // The earlier input pointer may be dangling after the rebuild, so the second drag starts from
    // a row that was looked up again.
    auto* again = yaw->findChild<ScrubInput*>();
    const size_t before = f.steps();
    again->dragStart(false);
    again->dragUpdate(30, false);
    // Deleting the row also deletes the ScrubInput inside it in the middle of the drag. The step
    // must be recorded during this delete, since no events are processed before the checks.
    delete yaw;
    EXPECT_FALSE(f.road().gestureHeld());
    EXPECT_EQ(f.steps(), before + 1);
}

// One optional value carries both switches. A count of 0 means no objects, an empty podium field
// means no podium, and when both are off the whole value is empty. Each switch may change just its
// own half.
TEST(ShowcaseInspectorTest, PodiumAndObjectsSwitchesShareOnePropsValue) {
    const std::vector<ShowcaseCatalogEntry> podiums = showcasePodiums(test::shippedShowcaseCatalog());
    ASSERT_FALSE(podiums.empty());
    // The ids rise strictly, so there are no duplicates and front(), the podium that the switch
    // picks, does not depend on the order of the catalog.
    for (size_t i = 1; i < podiums.size(); ++i) EXPECT_LT(podiums[i - 1].id, podiums[i].id);

    // Turning on the podium alone must not scatter anything, so the new value gets a count of 0
    // and not the 6 that the Objects switch gives.
    const auto podium = showcasePodiumSwitched(std::nullopt, true, podiums, 7);
    ASSERT_TRUE(podium);
    EXPECT_EQ(podium->count, 0);
    EXPECT_EQ(podium->podium, podiums.front().id);
    EXPECT_FALSE(podium->scatters());
    EXPECT_FALSE(showcasePodiumSwitched(std::nullopt, true, {}, 7)) << "no podiums: the switch stays off";

    const auto objects = showcasePropsSwitched(podium, true, 9);
    EXPECT_EQ(objects->count, 6);
    EXPECT_EQ(objects->podium, podium->podium);
    // Off again keeps the podium; the podium off while objects scatter keeps the objects.
    EXPECT_EQ(showcasePropsSwitched(objects, false, 9)->count, 0);
    const auto noPodium = showcasePodiumSwitched(objects, false, podiums, 9);
    EXPECT_FALSE(noPodium->podium);
    EXPECT_EQ(noPodium->count, 6);
    // Here the podium was the last thing on, so the result is empty and not a value with a count
    // of 0 and no podium.
    EXPECT_FALSE(showcasePodiumSwitched(podium, false, podiums, 9)) << "nothing else left: props go";

    // Through the header switch with a fixed seed hook.
    const auto saved = ShowcaseInspector::debugNextPropSeed;
    // The hook is static and shared by the whole process. It is put back before the loop below,
    // which needs the real generator, and for the tests that run later.
    ShowcaseInspector::debugNextPropSeed = [] { return int64_t(424242); };
    const auto fresh = showcasePropsSwitched(std::nullopt, true, ShowcaseInspector::debugNextPropSeed());
    EXPECT_EQ(fresh->presetId, "pastel_shapes");
    EXPECT_EQ(fresh->seed, 424242);
    ShowcaseInspector::debugNextPropSeed = saved;
    // The real seeds are random, so the range is sampled: 200 draws must all lie between 1 and
    // 2147483647, the largest signed 32-bit value. Zero is excluded.
    for (int i = 0; i < 200; ++i) {
        const int64_t seed = ShowcaseInspector::debugNextPropSeed();
        ASSERT_GE(seed, 1);
        ASSERT_LE(seed, 2147483647);
    }
}

TEST(ShowcaseInspectorTest, TabsGroupCardsAndTappingCameraStoresThePreference) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("prefs.ini");
    // A store backed by a real file is used here, so the test covers what reaches the disk and not
    // just what the store would answer from memory.
    InspectorFixture f(ShowcaseTimeline{}, std::make_shared<SettingsPreferenceStore>(ini));
    ShowcaseInspectorTabs* tabs = f.inspector->tabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->shown(), ShowcaseInspectorTab::style);
    EXPECT_EQ(tabs->cardsOf(ShowcaseInspectorTab::camera).size(), 2u);  // Camera, Lens
    EXPECT_EQ(tabs->cardsOf(ShowcaseInspectorTab::device).size(), 2u);  // Device, Device pose

    auto* camera = tabs->findChild<QWidget*>(showcaseInspectorTabKey(ShowcaseInspectorTab::camera));
    ASSERT_NE(camera, nullptr);
    QTest::mouseClick(camera, Qt::LeftButton);
    EXPECT_EQ(tabs->shown(), ShowcaseInspectorTab::camera);
    f.providers.notifier(showcaseAdvancedOpenProvider).set(ShowcaseInspectorCard::keyLight, true);
    // QSettings writes its file from the event loop.
    QTest::qWait(50);

    QProcess python;
    // A separate INI parser reads the file, so a mistake that the store made both when writing and
    // when reading would still show. The script takes the first section by position and does not
    // depend on its name.
    python.start("python3", {"-c",
                             "import configparser,sys; c=configparser.ConfigParser(); c.read(sys.argv[1]);"
                             "s=c[c.sections()[0]]; print(s['tessaryn_showcase_inspector_tab']);"
                             "print(s['tessaryn_showcase_advanced_open'])",
                             ini});
    ASSERT_TRUE(python.waitForFinished(10000));
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
    // If the script fails, its empty output splits into a single empty string. The assertion then
    // stops the test before lines[1] is read and prints the script's error output.
    ASSERT_GE(lines.size(), 2) << python.readAllStandardError().toStdString();
    EXPECT_EQ(lines[0], "camera");
    EXPECT_EQ(lines[1], "keyLight");
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

// An Advanced card as the style tab frames it.
ShowcaseInspectorCardSources styleWithIcon() {
    ShowcaseInspectorCardSources sources;
    // Replacing the style source gives the tab a single card with a known id, so the test below
    // can find the heading and the card by counting from the end.
    sources.styleCards = [](ShowcaseInspectorBuild& build) {
        return std::vector<ShowcaseTabbedCard>{
            build.card("Icon", 0xE2CA, {new QWidget()}, ShowcaseInspectorCard::icon, ShowcaseTrackId::icon)};
    };
    return sources;
}

TEST(ShowcaseInspectorTest, AdvancedCardsStandUnderTheHeadingClosedUntilOpenedAndStayOpenAfterARestart) {
    // The store outlives the first inspector, which is destroyed at the end of the inner block.
    // The second one shares nothing else with it, which makes this a restart.
    auto prefs = std::make_shared<MemoryPreferenceStore>();
    {
        InspectorFixture f(ShowcaseTimeline{}, prefs);
        f.inspector->setCardSources(styleWithIcon());
        // The fixture has already built its inspector with the default sources, so the cards must
        // be made again before the new source can be seen.
        f.inspector->rebuildNow();
        const std::vector<QWidget*>& style = f.inspector->tabs()->cardsOf(ShowcaseInspectorTab::style);
        ASSERT_GE(style.size(), 2u);
        // With one Advanced card at the end of the tab, its heading is the entry just before it.
        EXPECT_EQ(style[style.size() - 2]->objectName(), "showcase-advanced-heading");
        auto* icon = qobject_cast<TessarynCard*>(style.back());
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->isExpanded());
        icon->toggle();
        EXPECT_EQ(prefs->getStringList("tessaryn_showcase_advanced_open"), std::vector<std::string>{"icon"});
    }
    InspectorFixture again(ShowcaseTimeline{}, prefs);
    again.inspector->setCardSources(styleWithIcon());
    again.inspector->rebuildNow();
    EXPECT_TRUE(qobject_cast<TessarynCard*>(again.inspector->tabs()->cardsOf(ShowcaseInspectorTab::style).back())
                    ->isExpanded());
    // No other tab has a heading of its own here.
    for (ShowcaseInspectorTab tab : {ShowcaseInspectorTab::device, ShowcaseInspectorTab::camera})
        for (QWidget* card : again.inspector->tabs()->cardsOf(tab))
            EXPECT_NE(card->objectName(), "showcase-advanced-heading");
}

// Covers the two side effects of changing the model. The finish is cleared, and the orbit
// distances are scaled by new device scale / old device scale, so that the camera frames a larger
// or smaller device alike.
TEST(ShowcaseInspectorTest, SwitchingToOrFromTheLaptopRescalesOrbitDistancesAndClearsTheFinish) {
    ShowcaseTimeline phone;
    phone.settings.finishId = "silver";
    ShowcaseOrbitKey near;
    near.distanceM = 0.4;
    phone = showcaseWithKeyframe(phone, ShowcaseTrackId::camera, {0, near, ShowcaseEasing::ease()});
    InspectorFixture f(phone);
    f.show(ShowcaseInspectorTab::device);
    auto* model = f.inspector->findChild<TessarynDropdown*>("showcase-device-model");
    ASSERT_NE(model, nullptr);
    // Each choice may rebuild the card, so pending events are processed and the dropdown is found
    // again before its menu is read. The item is matched by its label, as a menu item is not
    // identified by the catalog id here.
    const auto choose = [&f](const char* id) {
        QCoreApplication::processEvents();
        auto* dropdown = f.inspector->findChild<TessarynDropdown*>("showcase-device-model");
        for (const TessarynMenuEntry& entry : dropdown->menuEntries())
            if (const auto* item = std::get_if<TessarynMenuItem>(&entry))
                if (item->label == showcaseEntryLabel(*test::shippedShowcaseCatalog()[id]) && item->onSelected)
                    item->onSelected();
    };
    choose("phone_punch");
    EXPECT_DOUBLE_EQ(f.showcase().orbit[0].value.distanceM, 0.4) << "phone to phone keeps the distance";
    EXPECT_FALSE(f.showcase().settings.finishId);
    choose("macbook_pro");
    // The catalog is kept in a variable because entries() is bound by reference and must not
    // outlive it.
    const ShowcaseAssetCatalog catalog = test::shippedShowcaseCatalog();
    const std::vector<ShowcaseCatalogEntry>& entries = catalog.entries();
    const double ratio =
        showcaseTemplateDeviceScale(entries, "macbook_pro") / showcaseTemplateDeviceScale(entries, "phone_punch");
    // With a ratio of 1 the distance check below would pass even if nothing were rescaled.
    EXPECT_NE(ratio, 1.0);
    EXPECT_DOUBLE_EQ(f.showcase().orbit[0].value.distanceM, 0.4 * ratio);
    EXPECT_EQ(f.lastLabel(), "Device");
}

}  // namespace
}  // namespace vd
