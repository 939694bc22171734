/*
 * Presses keys on a screen built by the fixture and reads the outcome back from the workspace
 * provider, the studio's document and the undo history. `f.key` answers whether the screen took
 * the key, so a refused key can be told from one that changed nothing. Tests that depend on real
 * focus or on visibility show the host first and wait, while the others work on a screen that was
 * never shown. The last test calls the height function directly and needs no screen.
 */
#include "ui/showcase/screen/showcase_screen.h"
#include "showcase_screen_fixture.h"

#include "framework/providers/provider_container.h"
#include "services/export/state/showcase_export_notifier.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_availability.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace vd {
namespace {

using Fixture = test::ScreenFixture;

TEST(ShowcaseScreenTest, ArrowsHomeAndEndMoveThePlayheadOnTheFrameGrid) {
    // `keys` and `playheads` run in parallel: `playheads[i]` is where the playhead stands after
    // key i, not the length of that one step.
    struct Case {
        int fps;
        int64_t durationMs;
        std::vector<int> keys;
        std::vector<int64_t> playheads;
    };
    // Steps count whole frames and round only the result. At 30 fps a frame is 33.33 ms, so three
    // steps give 33, 67 and 100, where adding a rounded 33 each time would give 33, 66 and 99. In
    // the last case 6020 ms is 180.6 frames, which rounds to frame 181 at 6033 ms.
    const Case cases[] = {
        {30, 6000, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, {33, 67, 100}},
        {60, 6000, {Qt::Key_Right}, {17}},
        {30, 6000, {Qt::Key_Left}, {0}},
        // The snapped 6033 ms is clamped back to the end.
        {30, 6020, {Qt::Key_End, Qt::Key_Home}, {6020, 0}},
    };
    for (const Case& c : cases) {
        // A fresh screen for each case, as the expected positions count from a playhead at 0.
        Fixture f(test::screenTimeline(c.durationMs, c.fps));
        for (size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_TRUE(f.key(c.keys[i]));
            EXPECT_EQ(f.playhead(), c.playheads[i]) << c.fps << " fps, key " << i;
        }
    }
    // Shift steps like the plain arrow unless the focus ruler is under the pointer.
    Fixture f;
    f.key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(f.playhead(), 33);
}

TEST(ShowcaseScreenTest, UndoAndRedoKeysReachTheScopesHistory) {
    Fixture f;
    ShowcaseTimeline longer = f.showcase();
    longer.settings.durationMs = 9000;
    // Records the change from 6000 to 9000 ms as the one step that the four chords below move back
    // and forth.
    ASSERT_TRUE(commitShowcaseEdit(f.history, CommandContext{.appIconStudio = &f.edits}, f.showcase(), longer, "L"));

    f.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (f.showcase().settings.durationMs) == (int64_t(6000)); }));
    f.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (f.showcase().settings.durationMs) == (int64_t(9000)); }));
    f.key(Qt::Key_Z, Qt::MetaModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (f.showcase().settings.durationMs) == (int64_t(6000)); }));
    f.key(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (f.showcase().settings.durationMs) == (int64_t(9000)); }));
    // Cmd+Y is no binding.
    f.history.undo(CommandContext{.appIconStudio = &f.edits});
    // The direct undo above leaves a step to redo, so the refusal here comes from the key and not
    // from an empty redo stack.
    EXPECT_FALSE(f.key(Qt::Key_Y, Qt::MetaModifier));
}

TEST(ShowcaseScreenTest, AShorterVideoFromElsewherePullsThePlayheadToItsEnd) {
    Fixture f;
    f.providers.notifier(showcaseWorkspaceProvider).seek(4000, f.showcase());
    ShowcaseTimeline shorter = f.showcase();
    shorter.settings.durationMs = 1000;
    // As an agent's edit lands: straight on the document, not through the timeline view.
    f.studio.setShowcase(shorter);
    // Read without a wait: the playhead at 4000 ms is past the new end and has to be pulled back
    // within the `setShowcase` call itself.
    EXPECT_EQ(f.playhead(), 1000);
    ShowcaseTimeline longer = f.showcase();
    longer.settings.durationMs = 9000;
    f.studio.setShowcase(longer);
    EXPECT_EQ(f.playhead(), 1000) << "a longer video keeps the playhead where it was";
}

TEST(ShowcaseScreenTest, DeleteRemovesTheSelectedKeysInOneStepAndClearsTheSelection) {
    ShowcaseTimeline keyed = test::screenTimeline(6000, 30);
    for (int64_t t : {0, 1000, 2000})
        keyed = showcaseWriteTrackValue(keyed, ShowcaseTrackId::camera, t, ShowcaseKeyValue(ShowcaseOrbitKey{}));
    Fixture f(keyed);
    // A selected key is named by its track and time, so these times must match keys written above.
    // The key at 0 is left out and has to survive.
    f.providers.notifier(showcaseWorkspaceProvider)
        .setSelection({{ShowcaseTrackId::camera, 1000}, {ShowcaseTrackId::camera, 2000}});
    // Counted from the document, so the check below rests on the difference of two and not on how
    // many keys the track holds.
    const size_t before = showcaseTrackKeys(f.showcase(), ShowcaseTrackId::camera).size();
    f.key(Qt::Key_Backspace);
    EXPECT_EQ(showcaseTrackKeys(f.showcase(), ShowcaseTrackId::camera).size(), before - 2);
    ASSERT_EQ(f.history.undoStack().size(), 1u);
    EXPECT_EQ(f.history.undoStack().back().command->label(), "Delete keyframes");
    EXPECT_TRUE(f.providers.read(showcaseWorkspaceProvider).selection.empty());
    f.key(Qt::Key_Delete);  // nothing selected: nothing recorded
    EXPECT_EQ(f.history.undoStack().size(), 1u);
}

TEST(ShowcaseScreenTest, ATextFieldKeepsItsKeysButEscape) {
    Fixture f;
    f.host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.host));
    f.field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.field->hasFocus(); }));
    // The space is the point of this text: on the screen it would start playback, so it must end
    // up in the field and leave `playing` false.
    QTest::keyClicks(f.field, QStringLiteral("a b"));
    EXPECT_EQ(f.field->text(), QStringLiteral("a b"));
    EXPECT_FALSE(f.providers.read(showcaseWorkspaceProvider).playing);

    // Gives Escape something to leave, since its effect is read from this flag while the field
    // still has the focus.
    f.providers.notifier(showcaseWorkspaceProvider).setFocusEditing(true);
    QTest::keyClick(f.field, Qt::Key_Escape);
    EXPECT_FALSE(f.providers.read(showcaseWorkspaceProvider).focusEditing);

    // A click outside the field hands the keys back to the screen.
    QTest::mouseClick(f.screen->keyBindings(), Qt::LeftButton, {}, QPoint(600, 400));
    // Focus may move only after the click returns, and a Space sent before that would not show
    // that the screen has its keys back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.field->hasFocus(); }));
    QTest::keyClick(f.screen->keyBindings(), Qt::Key_Space);
    EXPECT_TRUE(f.providers.read(showcaseWorkspaceProvider).playing);
}

TEST(ShowcaseScreenTest, WhileExportingOnlyEscapeIsBound) {
    Fixture f;
    ASSERT_TRUE(f.providers.notifier(showcaseExportProvider).begin(ShowcaseExportKind::video, 10));
    EXPECT_FALSE(f.key(Qt::Key_Space));
    EXPECT_FALSE(f.key(Qt::Key_Right));
    EXPECT_FALSE(f.key(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(f.playhead(), 0);
    f.providers.notifier(showcaseExportProvider).end();
    EXPECT_TRUE(f.key(Qt::Key_Right));
}

TEST(ShowcaseScreenTest, AnUnavailableRendererShowsTheCardAndNoExport) {
    Fixture f;
    f.host.show();
    auto* title = f.screen->findChild<QLabel*>(QStringLiteral("showcase-unavailable-title"));
    auto* message = f.screen->findChild<QLabel*>(QStringLiteral("showcase-unavailable-message"));
    ASSERT_TRUE(title && message);
    // The renderer is asked once the screen's first frame is out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return title->isVisible(); }));
    EXPECT_EQ(title->text(), QStringLiteral("Showcase cannot run here"));
    EXPECT_EQ(message->text(), QStringLiteral("This computer's graphics could not start the 3D renderer. The 2D "
                                              "preview still works."));
    // Only what needs the renderer goes away: the export button is hidden while the preset menu
    // stays in view.
    EXPECT_FALSE(f.screen->findChild<QWidget*>(QStringLiteral("showcase-export"))->isVisible());
    EXPECT_TRUE(f.screen->findChild<QWidget*>(QStringLiteral("showcase-preset-menu"))->isVisible());
}

TEST(ShowcaseScreenTest, TimelineHeightFollowsTheStoredHeightWithinTheColumn) {
    // base 336: a folding device in region-blur mode.
    EXPECT_EQ(showcaseTimelineHeightOnScreen(std::nullopt, 2000, 336), 336);
    // Without a stored height the base of 336 is used, but the column keeps 200 px for itself: 396
    // - 200 = 196. The next column would leave 96, so the minimum of 120 wins. A stored height
    // meets the same bounds: 900 in a column of 500 becomes 300, and 50 becomes 120.
    EXPECT_EQ(showcaseTimelineHeightOnScreen(std::nullopt, 400 - 4, 336), 196);
    EXPECT_EQ(showcaseTimelineHeightOnScreen(std::nullopt, 300 - 4, 336), 120);
    EXPECT_EQ(showcaseTimelineHeightOnScreen(900, 500, 264), 300);
    EXPECT_EQ(showcaseTimelineHeightOnScreen(50, 500, 264), 120);
}

}  // namespace
}  // namespace vd
