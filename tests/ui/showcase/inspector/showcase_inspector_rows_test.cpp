/*
 * Works the inspector's rows, diamonds and tiles as a user would and checks what they leave in the
 * timeline and the undo stack. A widget is looked up by its object name once pending events are
 * handled, then typed into, tapped or clicked; its edit passes through the edit scope into the
 * studio and the history. State set through a provider or the studio needs a turn of the event
 * loop before the widgets show it, and a widget is looked up again after such a change.
 */
#include "inspector_fixture.h"

#include "services/showcase/editing/showcase_timeline_edits.h"
#include "state/showcase/ui_prefs/showcase_ui_prefs.h"
#include "ui/showcase/inspector/showcase_key_diamond.h"
#include "ui/showcase/inspector/showcase_source_tiles.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/scrub_input.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

namespace vd {
namespace {

using testing::find;
using testing::InspectorFixture;
using testing::type;

ShowcaseTimeline on(const std::string& deviceId) {
    ShowcaseTimeline showcase;
    showcase.settings.deviceId = deviceId;
    return showcase;
}

// Gives no value unless the fold track holds exactly one key, so a comparison with the landed
// angle also fails on a missing or an extra key.
std::optional<double> foldAngle(InspectorFixture& f) {
    const nlohmann::json fold = f.json()["tracks"]["fold"];
    if (!fold.is_array() || fold.size() != 1) return std::nullopt;
    return fold[0]["v"]["angle"].get<double>();
}

TEST(ShowcaseFoldRowTest, AnglesNearShutOrFullyOpenSpringThereAndRecordOneStepOnLanding) {
    struct Case {
        std::string device;
        QString typed;
        bool snap;
        double landed;
        bool springs;
    };
    // With snapping on, 121 is 14 short of the lid's 135 and springs there, while 119 is 16 short
    // and stays. 12 on the phone springs shut to 0. With snapping off even 3 is kept as typed.
    const Case cases[] = {
        {"macbook_pro", "121", true, 135, true},  // the lid opens to 135 at most
        {"macbook_pro", "119", true, 119, false},
        {"phone_duo", "12", true, 0, true},
        {"phone_duo", "3", false, 3, false},
    };
    for (const Case& c : cases) {
        InspectorFixture f(on(c.device));
        // Set before typing, because the commit decides whether the angle springs.
        f.providers.notifier(showcaseFoldSnapProvider).setValue(c.snap);
        QElapsedTimer clock;
        clock.start();
        type(find(f, "showcase-fold-angle"), c.typed);
        if (c.springs) {
            // The step waits for the spring to land.
            EXPECT_EQ(f.steps(), 0u) << c.device.c_str() << " " << c.typed.toStdString();
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.steps() == 1u; }, 2000));
            // A minimum time shows that the angle travelled and did not jump to its end.
            EXPECT_GE(clock.elapsed(), 130);
        }
        // An angle that does not spring has to be recorded by the time the typing returns, as
        // nothing waits for it here.
        ASSERT_EQ(f.steps(), 1u);
        EXPECT_EQ(f.lastLabel(), "Fold");
        EXPECT_EQ(foldAngle(f), c.landed) << c.device << " " << c.typed.toStdString();
    }
}

TEST(ShowcaseKeyDiamondTest, FilledOnlyOnAKeyAtThePlayheadAndATapAddsOrRemovesThatKey) {
    ShowcaseTimeline keyed;
    ShowcasePoseKey turned;
    turned.yawDeg = 40;
    keyed = showcaseWithKeyframe(keyed, ShowcaseTrackId::device, {0, ShowcasePoseKey{}, ShowcaseEasing::ease()});
    // The second key has another yaw than the first, so the pose sampled later tells whether this
    // key is really gone.
    keyed = showcaseWithKeyframe(keyed, ShowcaseTrackId::device, {2000, turned, ShowcaseEasing::ease()});
    InspectorFixture f(keyed);
    f.show(ShowcaseInspectorTab::device);
    f.seek(2000);
    auto* diamond = qobject_cast<ShowcaseKeyDiamond*>(find(f, "showcase-diamond-device"));
    ASSERT_NE(diamond, nullptr);
    EXPECT_TRUE(diamond->keyed());
    // The playhead is on the key at 2000, so the tap removes it and leaves the one at 0.
    diamond->tap();
    EXPECT_EQ(f.lastLabel(), "Remove keyframe");
    EXPECT_EQ(f.showcase().device.size(), 1u);

    // One millisecond off a key: outlined; a tap keys what the device shows there.
    f.seek(1000);
    QTest::qWait(1);
    // Looked up again, because the cards may have been made anew after the edit and the old
    // pointer would then dangle.
    diamond = qobject_cast<ShowcaseKeyDiamond*>(find(f, "showcase-diamond-device"));
    ASSERT_NE(diamond, nullptr);
    EXPECT_FALSE(diamond->keyed());
    diamond->tap();
    EXPECT_EQ(f.lastLabel(), "Add keyframe");
    const ShowcaseTimeline after = f.showcase();
    ASSERT_EQ(after.device.size(), 2u);
    EXPECT_EQ(after.device[1].tMs, 1000);
    // With just the key at 0 left, the device holds that default pose at 1000. A yaw between 0 and
    // 40 here would mean that the removed key still counted.
    EXPECT_EQ(after.device[1].value, ShowcasePoseKey{});
}

TEST(ShowcaseKeyDiamondTest, TheCameraDiamondKeysAPendingViewportCameraAndClearsIt) {
    InspectorFixture f;
    f.show(ShowcaseInspectorTab::camera);
    ShowcaseOrbitKey moved;
    moved.yawDeg = 33;
    // A pending camera lives in the workspace state and not in the Showcase, so the orbit track is
    // still empty at this point.
    f.providers.notifier(showcaseWorkspaceProvider).setPendingCamera(moved);
    QTest::qWait(1);
    // The Camera rows follow the pending camera before anything is written.
    auto* yaw = find(f, "showcase-camera-yaw")->findChild<ScrubInput*>();
    ASSERT_NE(yaw, nullptr);
    EXPECT_EQ(yaw->displayValue(), 33);
    auto* diamond = qobject_cast<ShowcaseKeyDiamond*>(find(f, "showcase-diamond-camera"));
    ASSERT_NE(diamond, nullptr);
    // The tap writes the camera that is shown, yaw 33, as a key. The pending one must go with it,
    // or it would go on covering what the track says.
    diamond->tap();
    ASSERT_EQ(f.showcase().orbit.size(), 1u);
    EXPECT_EQ(f.showcase().orbit[0].value.yawDeg, 33);
    EXPECT_FALSE(f.providers.read(showcaseWorkspaceProvider).pendingCamera);
}

TEST(ShowcaseCameraCardTest, AnAnchorTileRewritesOnlyTheAnchorAndCameraRowsStartFromTheHeldBase) {
    InspectorFixture f;
    auto* screen = qobject_cast<ShowcaseSourceTileView*>(find(f, "showcase-source-tile-ShowcaseAnchor.deviceScreen"));
    ASSERT_NE(screen, nullptr);
    auto* device = qobject_cast<ShowcaseSourceTileView*>(find(f, "showcase-source-tile-ShowcaseAnchor.deviceCenter"));
    // A new Showcase has no orbit key, and its camera then starts at the device centre, which is
    // why this tile is the selected one.
    ASSERT_TRUE(device && device->selected());
    device->tap();  // the selected tile ignores taps
    EXPECT_EQ(f.steps(), 0u);
    screen->tap();
    ASSERT_EQ(f.showcase().orbit.size(), 1u);
    // A default key with just the anchor changed: comparing whole values shows that the tap left
    // distance, angles and the rest alone.
    ShowcaseOrbitKey expected;
    expected.anchor = ShowcaseAnchor::deviceScreen;
    EXPECT_EQ(f.showcase().orbit[0].tMs, 0);
    EXPECT_EQ(f.showcase().orbit[0].value, expected);

    // The row works in percent, so 80 is stored as 0.8. The edit starts from the key the tile
    // wrote, which is why the anchor is still the screen afterwards.
    type(find(f, "showcase-camera-distance"), "80");
    EXPECT_DOUBLE_EQ(f.json()["tracks"]["orbit"][0]["v"]["distance"].get<double>(), 0.8) << f.json().dump();
    EXPECT_EQ(f.showcase().orbit[0].value.anchor, ShowcaseAnchor::deviceScreen);
}

TEST(ShowcaseCameraCardTest, BlurModeDecidesTheLensRowsAndTheBlurRegionCard) {
    InspectorFixture f;
    f.show(ShowcaseInspectorTab::camera);
    EXPECT_NE(find(f, "showcase-lens-focus"), nullptr);
    EXPECT_EQ(find(f, "showcase-card-blurRegion"), nullptr);
    ShowcaseTimeline region = f.showcase();
    region.settings.blurMode = ShowcaseBlurMode::region;
    ShowcaseBlurKey strong;
    strong.rawStrength = 0.08;  // shown clamped: 100 %
    region = showcaseWithKeyframe(region, ShowcaseTrackId::blur, {0, strong, ShowcaseEasing::ease()});
    // Goes straight to the studio, past the history, so the label checked at the end can come from
    // nothing but the typed edit.
    f.studio.setShowcase(region);
    QTest::qWait(1);
    EXPECT_EQ(find(f, "showcase-lens-focus"), nullptr);
    ASSERT_NE(find(f, "showcase-card-blurRegion"), nullptr);
    // 100 % stands for a raw strength of 0.05, as the 0.025 stored for 50 below shows. 0.08 would
    // be 160 % and is shown as 100.
    EXPECT_EQ(find(f, "showcase-blur-strength")->findChild<ScrubInput*>()->displayValue(), 100);
    type(find(f, "showcase-blur-strength"), "50");
    EXPECT_DOUBLE_EQ(f.showcase().blur[0].value.rawStrength, 0.025);
    EXPECT_EQ(f.lastLabel(), "Blur region");
}

TEST(ShowcaseAnchorGlyphTest, MarkersSitOnTheTileTheyName) {
    // Grid and dock share x = 7.7 and differ in height, near the top and near the bottom. Centre
    // and screen both take the middle of the 28 x 46 tile, 14 and 23. Points are compared with
    // Qt's tolerance, so decimals such as 7.7 need not match to the last bit.
    EXPECT_EQ(showcaseAnchorMarker(ShowcaseAnchor::iconGrid, 28, 46), QPointF(7.7, 10.6));
    EXPECT_EQ(showcaseAnchorMarker(ShowcaseAnchor::iconDock, 28, 46), QPointF(7.7, 37.6));
    EXPECT_EQ(showcaseAnchorMarker(ShowcaseAnchor::deviceCenter, 28, 46), QPointF(14, 23));
    EXPECT_EQ(showcaseAnchorMarker(ShowcaseAnchor::deviceScreen, 28, 46), QPointF(14, 23));
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

TEST(ShowcaseFoldRowTest, ClosingTheInspectorWhileTheSpringRunsStillRecordsTheLandedAngle) {
    InspectorFixture f(on("phone_duo"));
    // 170 is close enough to fully open to spring to 180. No event loop runs between here and the
    // delete, so the spring has not landed.
    type(find(f, "showcase-fold-angle"), "170");
    EXPECT_EQ(f.steps(), 0u);
    // Deleting the inspector also takes it out of the host, so the host will not delete it a
    // second time. The pointer is dead from here on; the checks below read just the history and
    // the providers.
    delete f.inspector;
    ASSERT_EQ(f.steps(), 1u);
    // The angle the spring was heading for is recorded, not the one it had reached.
    EXPECT_EQ(foldAngle(f), 180);
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

TEST(ShowcaseCameraCardTest, SwitchingTheModeConvertsTheKeysInOneStepAndTheSameModeRecordsNothing) {
    ShowcaseTimeline keyed;
    ShowcaseOrbitKey side;
    side.yawDeg = 40;
    keyed = showcaseWithKeyframe(keyed, ShowcaseTrackId::camera, {0, ShowcaseOrbitKey{}, ShowcaseEasing::ease()});
    // A different easing and a time other than 0 on the second key let the checks below tell
    // whether both survive the switch.
    keyed = showcaseWithKeyframe(keyed, ShowcaseTrackId::camera, {3000, side, ShowcaseEasing::easeIn()});
    InspectorFixture f(keyed);
    f.show(ShowcaseInspectorTab::camera);
    ASSERT_TRUE(f.providers.read(showcaseStageProvider)) << "the catalog gives the phone's stage";
    auto* mode = find(f, "showcase-camera-mode")->findChild<TessarynSegmentedControl*>();
    ASSERT_NE(mode, nullptr);
    // Finds the control anew for each tap, since the cards may be rebuilt after a step. The click
    // lands in the middle of the segment, given in the control's own coordinates.
    const auto tapSegment = [&f](int index) {
        auto* control = find(f, "showcase-camera-mode")->findChild<TessarynSegmentedControl*>();
        QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(index).center().toPoint());
    };
    // Segment 0 is the mode the orbit keys are already in, so this tap changes nothing.
    tapSegment(0);
    EXPECT_EQ(f.steps(), 0u);
    tapSegment(1);
    ASSERT_EQ(f.steps(), 1u);
    EXPECT_EQ(f.lastLabel(), "Camera mode");
    const ShowcaseTimeline free = f.showcase();
    // The keys move from one track to the other: the orbit track ends up empty, and the free track
    // has as many keys at the same times.
    EXPECT_TRUE(free.orbit.empty());
    ASSERT_EQ(free.free.size(), 2u);
    EXPECT_EQ(free.free[1].tMs, 3000);
    EXPECT_EQ(free.free[1].easing, ShowcaseEasing::easeIn());
    // The Camera card now shows Roll and Focal only.
    EXPECT_EQ(find(f, "showcase-camera-yaw"), nullptr);
    EXPECT_NE(find(f, "showcase-camera-focal"), nullptr);
}

}  // namespace
}  // namespace vd
