/*
 * Checks the state behind the showcase workspace: playhead, playback, key selection, zoom, focus
 * editing and the pending values of a gesture that is not yet in the document. Each operation goes
 * through the notifier, which publishes a new state, and the tests read that state back through
 * the provider. Much of the checking concerns side effects, that is, which operations drop pending
 * values and which leave selection or playback alone. The timeline is passed in where a duration
 * or frame rate is needed.
 */
#include "state/showcase/workspace/showcase_workspace_notifier.h"

#include "framework/providers/provider_container.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vd {
namespace {

ShowcaseTimeline timelineOf(int64_t durationMs, int fps) {
    ShowcaseTimeline timeline;
    timeline.settings.durationMs = durationMs;
    timeline.settings.fps = fps;
    return timeline;
}

ShowcaseOrbitKey orbit(double yaw) {
    ShowcaseOrbitKey key;
    key.yawDeg = yaw;
    return key;
}

// The notifier is taken from the container above it, so providers has to be declared first. Some
// operations return the new state, and state() reads the one that listeners see.
struct Fixture {
    ProviderContainer providers;
    ShowcaseWorkspaceNotifier& workspace = providers.notifier(showcaseWorkspaceProvider);
    const ShowcaseWorkspaceState& state() { return providers.read(showcaseWorkspaceProvider); }

    // Sets every pending value.
    void pendAll() {
        workspace.setPendingCamera(orbit(12));
        workspace.setPendingLens(ShowcaseLensKey{});
        workspace.setPendingBlur(ShowcaseBlurKey{});
    }
};

TEST(ShowcaseWorkspaceTest, SeekClampsSnapsToTheFrameGridAndClampsAgain) {
    struct Case {
        int64_t duration;
        int fps;
        double t;
        int64_t expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The time is clamped, rounded to a whole frame, turned back into milliseconds and clamped
    // once more. At 60 fps, 25 ms is frame 1.5, which rounds to 2 and gives 33. The second clamp
    // matters at 6020 ms and 30 fps: frame 180.6 rounds to 181, or 6033 ms, which lies past the
    // end and is brought back to 6020. NaN becomes 0.
    const std::vector<Case> cases = {
        {6000, 30, 9000, 6000}, {6020, 30, 6020, 6020}, {6020, 30, 6010, 6000}, {6000, 60, 25, 33},
        {6000, 30, 16.7, 33},   {6000, 60, 16.7, 17},   {6000, 30, -50, 0},     {6000, 30, 50, 67},
        {6000, 30, nan, 0},     {6000, 30, inf, 6000},  {6000, 30, -inf, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.duration) + "ms @" + std::to_string(c.fps) + " seek " + std::to_string(c.t));
        // A new fixture for each case, so the expected playhead cannot be left over from the case
        // before.
        Fixture f;
        EXPECT_EQ(f.workspace.seek(c.t, timelineOf(c.duration, c.fps)).playheadMs, c.expected);
        EXPECT_EQ(f.state().playheadMs, c.expected);
    }
}

TEST(ShowcaseWorkspaceTest, KeepInsideMovesOnlyAPlayheadPastTheEnd) {
    Fixture f;
    f.workspace.seek(4000, timelineOf(6000, 30));
    EXPECT_EQ(f.workspace.keepInside(timelineOf(9000, 30)).playheadMs, 4000);
    // A playhead exactly at the new end counts as inside and stays.
    EXPECT_EQ(f.workspace.keepInside(timelineOf(4000, 30)).playheadMs, 4000);
    EXPECT_EQ(f.workspace.keepInside(timelineOf(1000, 30)).playheadMs, 1000);
}

TEST(ShowcaseWorkspaceTest, FrameSteppingLandsOnTheNeighbouringGridPoint) {
    Fixture f;
    const ShowcaseTimeline timeline = timelineOf(6000, 30);
    f.workspace.seek(100, timeline);
    // The playhead is stored in whole milliseconds, so a step adds 33.3 to a rounded value.
    // Seeking corrects that: 100 + 33.3 snaps to 133, and 133 - 33.3 is 99.7, which snaps back to
    // 100. Without the snap, stepping to and fro would drift.
    EXPECT_EQ(f.workspace.seek(f.state().playheadMs + 1000.0 / 30, timeline).playheadMs, 133);
    EXPECT_EQ(f.workspace.seek(f.state().playheadMs - 1000.0 / 30, timeline).playheadMs, 100);
}

TEST(ShowcaseWorkspaceTest, WhichOperationsDropThePendingValues) {
    using Op = std::function<void(ShowcaseWorkspaceNotifier&)>;
    struct Case {
        const char* name;
        Op op;
        bool camera, lens, blur;  // which survive
    };
    const ShowcaseTimeline timeline = timelineOf(6000, 30);
    // The clearing operations are not alike: clearing the camera drops all three pending values,
    // while clearing the lens or the blur drops just that one. Turning focus editing off drops
    // lens and blur but keeps the camera. Playback ticks through advanceTo must keep everything,
    // unlike a seek.
    const std::vector<Case> cases = {
        {"seek", [&](auto& w) { w.seek(500, timeline); }, false, false, false},
        {"play", [](auto& w) { w.play(); }, false, false, false},
        {"pause", [](auto& w) { w.pause(); }, true, true, true},
        {"advanceTo", [](auto& w) { w.advanceTo(700); }, true, true, true},
        {"clearPendingCamera", [](auto& w) { w.clearPendingCamera(); }, false, false, false},
        {"clearPendingLens", [](auto& w) { w.clearPendingLens(); }, true, false, true},
        {"clearPendingBlur", [](auto& w) { w.clearPendingBlur(); }, true, true, false},
        {"focus editing off", [](auto& w) { w.setFocusEditing(false); }, true, false, false},
        {"focus editing on", [](auto& w) { w.setFocusEditing(true); }, true, true, true},
        {"open", [](auto& w) { w.open("s2"); }, false, false, false},
        {"select",
         [](auto& w) {
             w.select({ShowcaseTrackId::lens, 0});
         },
         true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.pendAll();
        c.op(f.workspace);
        EXPECT_EQ(f.state().pendingCamera.has_value(), c.camera);
        EXPECT_EQ(f.state().pendingLens.has_value(), c.lens);
        EXPECT_EQ(f.state().pendingBlur.has_value(), c.blur);
    }
}

TEST(ShowcaseWorkspaceTest, TogglePlayPlaysDroppingPendingAndPausesKeepingThem) {
    Fixture f;
    f.pendAll();
    f.workspace.togglePlay();
    EXPECT_TRUE(f.state().playing);
    EXPECT_FALSE(f.state().hasPending());
    // Starting playback dropped the values, so they are set again to show that the pause keeps
    // them.
    f.pendAll();
    f.workspace.togglePlay();
    EXPECT_FALSE(f.state().playing);
    EXPECT_TRUE(f.state().pendingCamera && f.state().pendingLens && f.state().pendingBlur);
}

TEST(ShowcaseWorkspaceTest, SeekAndAdvanceKeepPlaybackAndSelection) {
    Fixture f;
    const ShowcaseKeyRef key{ShowcaseTrackId::fold, 400};
    f.workspace.select(key);
    f.workspace.play();
    // A seek during playback moves the playhead and lets playback go on from there.
    f.workspace.seek(1000, timelineOf(6000, 30));
    EXPECT_TRUE(f.state().playing);
    // The ticker's time is taken as it is: no clamping, no snapping.
    f.workspace.advanceTo(9001);
    EXPECT_EQ(f.state().playheadMs, 9001);
    EXPECT_EQ(f.state().selection, ShowcaseKeySelection{key});
}

TEST(ShowcaseWorkspaceTest, SelectReplacesOrTogglesInInsertionOrder) {
    Fixture f;
    const ShowcaseKeyRef a{ShowcaseTrackId::camera, 0}, b{ShowcaseTrackId::camera, 500}, c{ShowcaseTrackId::lens, 0};
    f.workspace.select(a);
    // The second argument makes select toggle the key instead of replacing the selection. A key
    // already present is removed, so after a, b and c, toggling a leaves b and c in the order they
    // were added.
    f.workspace.select(b, true);
    EXPECT_EQ(f.state().selection, (ShowcaseKeySelection{a, b}));
    f.workspace.select(c, true);
    f.workspace.select(a, true);
    EXPECT_EQ(f.state().selection, (ShowcaseKeySelection{b, c}));
    f.workspace.select(a);
    EXPECT_EQ(f.state().selection, ShowcaseKeySelection{a});
    // Of two equal keys the first one stays, so c, b, c becomes c, b.
    f.workspace.setSelection({c, b, c});
    EXPECT_EQ(f.state().selection, (ShowcaseKeySelection{c, b}));
    f.workspace.clearSelection();
    EXPECT_TRUE(f.state().selection.empty());
}

TEST(ShowcaseWorkspaceTest, ZoomIsClampedToItsRange) {
    Fixture f;
    EXPECT_EQ(f.workspace.setZoom(20).zoom, 8.0);
    EXPECT_EQ(f.workspace.setZoom(0.1).zoom, 0.25);
    EXPECT_EQ(f.workspace.setZoom(2.5).zoom, 2.5);
    // NaN compares false with both limits and would pass through a plain clamp, so it needs its
    // own answer of 1.0.
    EXPECT_EQ(f.workspace.setZoom(std::numeric_limits<double>::quiet_NaN()).zoom, 1.0);
}

TEST(ShowcaseWorkspaceTest, OpenKeepsLoopAndZoomAndResetsTheRest) {
    Fixture f;
    // Loop and zoom are set to values other than their defaults. Otherwise a reset would look the
    // same as keeping them.
    f.workspace.setLoop(false);
    f.workspace.setZoom(2.5);
    f.workspace.advanceTo(1234);
    f.workspace.play();
    f.workspace.select({ShowcaseTrackId::icon, 0});
    f.workspace.setFocusEditing(true);
    f.workspace.setFocusRulerHovered(true);
    f.pendAll();
    f.workspace.open("session-2");

    // The expected state starts from the defaults and names only what may differ, then the whole
    // state is compared. A field that open forgets to reset makes the test fail without being
    // listed here, as long as equality covers it and the test has changed it.
    ShowcaseWorkspaceState expected;
    expected.open = true;
    expected.sessionId = "session-2";
    expected.door = ShowcaseDoor::controlBar;
    expected.loop = false;
    expected.zoom = 2.5;
    EXPECT_EQ(f.state(), expected);
    // copyWith never touches what only open sets.
    EXPECT_EQ(f.state().copyWith(5).sessionId, "session-2");
}

TEST(ShowcaseWorkspaceTest, FocusEditingOffClearsTheRulerHoverOnKeepsIt) {
    Fixture f;
    f.workspace.setFocusEditing(true);
    f.workspace.setFocusRulerHovered(true);
    // Turning on what is already on must not count as a fresh start, or the hover would be lost
    // while the pointer is still on the ruler.
    f.workspace.setFocusEditing(true);
    EXPECT_TRUE(f.state().focusRulerHovered);
    f.workspace.setFocusEditing(false);
    EXPECT_FALSE(f.state().focusRulerHovered);
    EXPECT_FALSE(f.state().focusEditing);
}

TEST(ShowcaseWorkspaceTest, EveryOperationNotifiesButARepeatedHover) {
    Fixture f;
    int heard = 0;
    auto subscription = f.providers.listen(showcaseWorkspaceProvider, [&](const ShowcaseWorkspaceState&) { ++heard; });
    f.workspace.setLoop(true);  // already true: still a new state
    f.workspace.pause();
    EXPECT_EQ(heard, 2);
    // Hover starts as false, so this repeats the present value and is dropped without telling the
    // listeners. The call with true below is a real change and is heard once.
    f.workspace.setFocusRulerHovered(false);
    EXPECT_EQ(heard, 2);
    f.workspace.setFocusRulerHovered(true);
    EXPECT_EQ(heard, 3);
}

TEST(ShowcaseWorkspaceTest, EqualStatesHashAlike) {
    ShowcaseWorkspaceState a;
    a.zoom = 2.0;
    // Negative and positive zero compare equal but have different bits. Equal states must have
    // equal hashes, so the hash cannot be taken from the raw bits of a double.
    a.pendingCamera = orbit(-0.0);
    ShowcaseWorkspaceState b = a;
    b.pendingCamera = orbit(0.0);
    ASSERT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    // A pending camera of another kind makes the states unequal, whatever values the two keys
    // hold.
    b.pendingCamera = ShowcaseFreeKey{};
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace vd
