/*
 * Checks how inspector edits become keyframes and undo steps. An edit takes the current Showcase,
 * samples the icon at the road's time, changes its scale and hands the whole new Showcase to the
 * road. Between start and end such changes are live writes that become at most one step; a change
 * outside a drag is a step of its own. Results are read from the studio's timeline and the
 * history's undo stack.
 */
#include "inspector_fixture.h"

#include "services/showcase/editing/showcase_timeline_edits.h"
#include "ui/showcase/inspector/showcase_inspector_build.h"
#include "ui/showcase/inspector/showcase_key_diamond.h"
#include "ui/widgets/property/property_row.h"

#include <gtest/gtest.h>

#include <QTest>

namespace vd {
namespace {

using testing::InspectorFixture;

// Percent becomes a factor, so 300 gives a scale of 3.0. The other icon values come from the
// sample at the road's time and stay as they were. Nothing reaches the studio until the result is
// passed to change.
ShowcaseTimeline withScale(const ShowcaseTimeline& showcase, const ShowcaseInspectorEditRoad& road, double percent) {
    ShowcaseIconKey icon = ShowcaseIconKey::sample(showcase.icon, road.at());
    icon.scale = percent / 100.0;
    return road.writeTrack(showcase, ShowcaseTrackId::icon, icon);
}

TEST(ShowcaseInspectorEditRoadTest, ADragOnAnEmptyTrackEndsAsOneStepWithOneKeyAtZero) {
    InspectorFixture f;
    f.seek(2500);
    ShowcaseInspectorEditRoad& road = f.road();
    road.start();
    // The Showcase is read afresh for each move, so every write builds on the one before it.
    for (double percent : {150.0, 220.0, 300.0}) road.change(withScale(f.showcase(), road, percent), "Icon scale");
    // Live writes record nothing.
    EXPECT_EQ(f.steps(), 0u);
    road.end("Icon scale");
    ASSERT_EQ(f.steps(), 1u);
    EXPECT_EQ(f.lastLabel(), "Icon scale");
    const nlohmann::json icon = f.json()["tracks"]["icon"];
    ASSERT_EQ(icon.size(), 1u) << icon.dump();
    // The playhead stood at 2500, yet the key is at 0: a track without keys takes its first value
    // at the start.
    EXPECT_EQ(icon[0]["t"], 0);
    EXPECT_EQ(icon[0]["v"]["scale"], 3.0) << icon.dump();

    // A drag that comes back where it began records nothing.
    f.seek(0);
    // The scale is 3.0 when this drag starts and 300 % when it ends, so the detour over 120 %
    // leaves nothing to record.
    road.start();
    road.change(withScale(f.showcase(), road, 120), "Icon scale");
    road.change(withScale(f.showcase(), road, 300), "Icon scale");
    road.end("Icon scale");
    EXPECT_EQ(f.steps(), 1u);
}

TEST(ShowcaseInspectorEditRoadTest, AKeyedTrackTakesAKeyAtThePlayheadKeepingAnExistingKeysEasing) {
    ShowcaseTimeline keyed;
    keyed = showcaseWithKeyframe(keyed, ShowcaseTrackId::icon, {0, ShowcaseIconKey{}, ShowcaseEasing::ease()});
    keyed = showcaseWithKeyframe(keyed, ShowcaseTrackId::icon, {2000, ShowcaseIconKey{}, ShowcaseEasing::easeIn()});
    InspectorFixture f(keyed);
    ShowcaseInspectorEditRoad& road = f.road();
    f.seek(1000);
    // No start comes before these changes, so the three of them make three steps.
    road.change(withScale(f.showcase(), road, 200), "Icon scale");
    f.seek(2000);
    road.change(withScale(f.showcase(), road, 50), "Icon scale");
    f.seek(99999);  // past the end: the key lands on the video's end
    road.change(withScale(f.showcase(), road, 80), "Icon scale");
    EXPECT_EQ(f.steps(), 3u);
    const ShowcaseTimeline s = f.showcase();
    // Keys at 0, 1000, 2000 and the end: the edit at 2000 replaced the value of the key there and
    // did not add a fifth.
    ASSERT_EQ(s.icon.size(), 4u);
    EXPECT_EQ(s.icon[1].tMs, 1000);
    EXPECT_DOUBLE_EQ(s.icon[1].value.scale, 2.0);
    EXPECT_EQ(s.icon[2].tMs, 2000);
    EXPECT_DOUBLE_EQ(s.icon[2].value.scale, 0.5);
    EXPECT_EQ(s.icon[2].easing, ShowcaseEasing::easeIn());
    EXPECT_EQ(s.icon[3].tMs, s.settings.durationMs);
}

}  // namespace
}  // namespace vd
