// Timeline edits and the key clipboard: clamping and replacing keys, moves that collide, settings
// that shorten the length, the camera-mode switch keeping each view, and copy and paste.
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "services/showcase/editing/showcase_key_clipboard.h"
#include "services/showcase/scene/showcase_evaluator.h"

#include "framework/providers/provider_container.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace vd {
namespace {

// Builds an orbit key that the tests tell apart by yawDeg, so a wrong key surviving an edit shows
// up as a wrong angle.
ShowcaseOrbitKey yaw(double degrees) {
    return ShowcaseOrbitKey{}.copyWith({}, degrees);
}

TEST(ShowcaseEdits, KeysAreClampedReplacedAndChecked) {
    const ShowcaseTimeline empty;
    // The time asked for is 2500, yet the first key written to an empty track lands at 0. Only
    // this call does that: showcaseWithKeyframe below puts a first key on the fold track and it
    // stays at 6000.
    const ShowcaseTimeline first = showcaseWriteTrackValue(empty, ShowcaseTrackId::camera, 2500, yaw(10));
    ASSERT_EQ(first.orbit.size(), 1u);
    EXPECT_EQ(first.orbit[0].tMs, 0);

    ShowcaseTimeline held =
        showcaseWithKeyframe(first, ShowcaseTrackId::camera, {3000, yaw(20), ShowcaseEasing::hold()});
    // Time 3000 already has a key, so the write replaces its value and keeps its hold easing.
    held = showcaseWriteTrackValue(held, ShowcaseTrackId::camera, 3000, yaw(30));
    EXPECT_EQ(held.orbit[1].easing, ShowcaseEasing::hold());
    EXPECT_EQ(held.orbit[1].value.yawDeg, 30);
    // No key stands at 4000, so here the same call adds a third key, which starts with the ease()
    // easing.
    EXPECT_EQ(showcaseWriteTrackValue(held, ShowcaseTrackId::camera, 4000, yaw(1)).orbit[2].easing,
              ShowcaseEasing::ease());

    // A default timeline is 6000 ms long. The key asked for at 7000 is clamped to 6000, where it
    // replaces the key already there, so one key remains with the second angle, 20.
    const ShowcaseTimeline end =
        showcaseWithKeyframe(showcaseWithKeyframe(empty, ShowcaseTrackId::fold, {6000, ShowcaseFoldKey{10}}),
                             ShowcaseTrackId::fold, {7000, ShowcaseFoldKey{20}});
    ASSERT_EQ(end.fold.size(), 1u);
    EXPECT_EQ(end.fold[0].tMs, 6000);
    EXPECT_EQ(end.fold[0].value.angleDeg(), 20);

    try {
        // The key type must match the track. FAIL is reached only if the call returns normally,
        // and the handler then pins the whole message, type and track names included.
        showcaseWithKeyframe(empty, ShowcaseTrackId::camera, {0, ShowcaseFreeKey{}});
        FAIL() << "a free key went onto the orbit camera lane";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "a ShowcaseFreeKey key does not belong on the ShowcaseTrackId.camera track");
    }
    // Removal needs the exact time. One millisecond off finds no key, and the result equals the
    // input.
    EXPECT_EQ(showcaseRemoveKeyframe(held, ShowcaseTrackId::camera, 2999), held);
    EXPECT_EQ(showcaseRemoveKeyframe(held, ShowcaseTrackId::camera, 3000).orbit.size(), 1u);
    EXPECT_EQ(showcaseSetEasing(held, ShowcaseTrackId::camera, 0, ShowcaseEasing::linear()).orbit[0].easing,
              ShowcaseEasing::linear());
}

TEST(ShowcaseEdits, MovesOverwriteAndNeverLeaveTwoKeysAtOneTime) {
    ShowcaseTimeline t;
    t.orbit = {{1000, yaw(1), ShowcaseEasing::linear()}, {2000, yaw(2)}};
    // With false as the last argument the keys are moved: the key from 1000 overwrites the one at
    // 2000 and nothing stays behind at 1000, so one key is left.
    const ShowcaseTimeline moved = showcaseMoveKeys(t, {{ShowcaseTrackId::camera, 1000, 2000}}, false);
    ASSERT_EQ(moved.orbit.size(), 1u);
    EXPECT_EQ(moved.orbit[0].value.yawDeg, 1);
    // With true the source key stays at 1000. The copy replaces the key at 2000 and takes its
    // linear easing along, not just its value.
    const ShowcaseTimeline copied = showcaseMoveKeys(t, {{ShowcaseTrackId::camera, 1000, 2000}}, true);
    ASSERT_EQ(copied.orbit.size(), 2u);
    EXPECT_EQ(copied.orbit[1], (ShowcaseKeyframe<ShowcaseOrbitKey>{2000, yaw(1), ShowcaseEasing::linear()}));

    // Both keys pushed past the end: one key at the end, the last moved one.
    const ShowcaseTimeline squeezed =
        showcaseMoveKeys(t, {{ShowcaseTrackId::camera, 1000, 6000}, {ShowcaseTrackId::camera, 2000, 7000}}, false);
    ASSERT_EQ(squeezed.orbit.size(), 1u);
    EXPECT_EQ(squeezed.orbit[0].tMs, 6000);
    EXPECT_EQ(squeezed.orbit[0].value.yawDeg, 2);
    // There is no key at 1500, so this move is ignored and the timeline comes back equal.
    EXPECT_EQ(showcaseMoveKeys(t, {{ShowcaseTrackId::camera, 1500, 3000}}, false), t);

    ShowcaseTimeline longer;
    longer.settings = longer.settings.copyWith({.durationMs = 8000});
    // The two keys stand 1 ms apart on either side of the coming end. The free track is filled
    // although the camera mode is still orbit, so the cut must also reach the lane that is not in
    // use.
    longer.free = {{6000, {}}, {6001, {}}};
    longer.blur = {{6000, {}}, {6001, {}}};
    // At 6000 ms the key at 6001 lies past the end, while the one at 6000 is exactly on it and
    // still allowed. Each track must end up with one key, never two at 6000.
    const ShowcaseTimeline shorter = showcaseWithSettings(longer, longer.settings.copyWith({.durationMs = 6000}));
    EXPECT_EQ(shorter.free.size(), 1u);
    EXPECT_EQ(shorter.blur.size(), 1u);
}

// An entry with nothing but its id set is enough for a stage on which cameras can be evaluated.
ShowcaseStage phoneStage() {
    ShowcaseCatalogEntry entry;
    entry.id = "phone_island";
    return showcaseStageFor(entry, {});
}

TEST(ShowcaseEdits, CameraModeSwitchKeepsEachView) {
    const ShowcaseStage stage = phoneStage();
    ShowcaseTimeline t;
    t.settings = t.settings.copyWith({.aspect = ShowcaseAspect::square});
    // The keys use different anchors, and each number in the first one is non-zero, so a
    // conversion that drops a field would change the view and be noticed.
    t.orbit = {
        {0, ShowcaseOrbitKey{ShowcaseAnchor::iconDock, 20, 10, 5, 0.4, 0.1, -0.05, 40}, ShowcaseEasing::easeIn()},
        {3000, ShowcaseOrbitKey{ShowcaseAnchor::deviceCenter, -30, -5, 0, 0.5, 0, 0, 60}}};
    // Switching to the mode already set must change nothing.
    EXPECT_EQ(showcaseWithCameraMode(t, ShowcaseCameraMode::orbit, stage), t);
    // The switch converts the keys and empties the lane it leaves. Easing is carried over key by
    // key.
    const ShowcaseTimeline free = showcaseWithCameraMode(t, ShowcaseCameraMode::free, stage);
    ASSERT_EQ(free.free.size(), 2u);
    EXPECT_TRUE(free.orbit.empty());
    EXPECT_EQ(free.free[0].easing, ShowcaseEasing::easeIn());
    const ShowcaseTimeline back = showcaseWithCameraMode(free, ShowcaseCameraMode::orbit, stage);
    ASSERT_EQ(back.orbit.size(), 2u);
    // Views are compared at the two key times only; nothing is asserted about the motion between
    // them.
    for (const int64_t time : {0, 3000}) {
        const ShowcaseCamera before = evaluateShowcase(t, time, stage).renderState.camera;
        for (const ShowcaseTimeline* other : {&free, &back}) {
            const ShowcaseCamera after = evaluateShowcase(*other, time, stage).renderState.camera;
            EXPECT_NEAR(glm::distance(before.position, after.position), 0, 1e-9) << time;
            // Only the direction of view is compared. The target may lie at another distance along
            // the same line, so comparing the target points themselves would ask for more than an
            // equal view.
            EXPECT_NEAR(glm::distance(glm::normalize(before.target - before.position),
                                      glm::normalize(after.target - after.position)),
                        0, 1e-9);
            EXPECT_NEAR(before.roll, after.roll, 1e-12);
        }
    }
    // Without camera keys there is nothing to convert, but the mode must still change.
    ShowcaseTimeline noCamera;
    EXPECT_EQ(showcaseWithCameraMode(noCamera, ShowcaseCameraMode::free, stage).settings.cameraMode,
              ShowcaseCameraMode::free);
}

TEST(ShowcaseKeyClipboard, CopyAndPasteKeepSpacingAndCountWhatDoesNotFit) {
    ShowcaseTimeline t;
    t.orbit = {{1500, yaw(15)}};
    t.lens = {{2500, ShowcaseLensKey{2.8}}};
    // The request is out of time order, names the camera key twice and asks for a fold key that
    // does not exist. The copy holds each found key once, with offsets counted from the earliest:
    // 2500 - 1500 = 1000 for the lens key.
    const std::vector<ShowcaseCopiedKey> copied = showcaseCopyKeys(t, {{ShowcaseTrackId::lens, 2500},
                                                                       {ShowcaseTrackId::camera, 1500},
                                                                       {ShowcaseTrackId::camera, 1500},
                                                                       {ShowcaseTrackId::fold, 100}});
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0].track, ShowcaseTrackId::camera);
    EXPECT_EQ(copied[1].offsetMs, 1000);

    // The paste time is added to each offset: 4000 + 0 and 4000 + 1000, both within the 6000 ms
    // length.
    const ShowcasePasteResult fits = showcasePasteKeys(t, copied, 4000);
    EXPECT_EQ(fits.pasted,
              (std::vector<ShowcaseKeyRef>{{ShowcaseTrackId::camera, 4000}, {ShowcaseTrackId::lens, 5000}}));
    EXPECT_FALSE(showcasePasteNotice(fits).has_value());

    // The lens key would land at 5500 + 1000 = 6500, past the end. Unlike a move, a paste leaves
    // such a key out instead of clamping it, so it cannot overwrite a key at the end.
    const ShowcasePasteResult late = showcasePasteKeys(t, copied, 5500);
    EXPECT_EQ(late.pasted, (std::vector<ShowcaseKeyRef>{{ShowcaseTrackId::camera, 5500}}));
    EXPECT_EQ(late.timeline.orbit.back().tMs, 5500);
    EXPECT_EQ(showcasePasteNotice(late), "1 copied keyframes did not fit and were left out.");
    EXPECT_EQ(showcasePasteKeys(t, copied, 5000).pasted.size(), 2u);  // the lens key lands exactly at the end

    ShowcaseTimeline free = t;
    free.settings = free.settings.copyWith({.cameraMode = ShowcaseCameraMode::free});
    // The copied camera key is an orbit key and has no place in free mode, so it is counted as
    // left out even though its time fits.
    const ShowcasePasteResult otherMode = showcasePasteKeys(free, copied, 0);
    EXPECT_EQ(otherMode.leftOut, 1);
    // When no key fits, the notice uses a different sentence instead of a count.
    EXPECT_EQ(showcasePasteNotice(showcasePasteKeys(t, copied, 9000)), "The copied keyframes do not fit here.");

    ProviderContainer container;
    // The provider hands out a pointer that is valid from the start and refers to an empty list
    // until something is copied.
    EXPECT_TRUE(container.read(showcaseKeyClipboardProvider)->empty());
    container.notifier(showcaseKeyClipboardProvider).copy(copied);
    EXPECT_EQ(*container.read(showcaseKeyClipboardProvider), copied);
}

}  // namespace
}  // namespace vd
