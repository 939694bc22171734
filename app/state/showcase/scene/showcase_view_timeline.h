// The timeline as the viewport shows it: the live values of a running gesture laid over the
// document's timeline, each replacing its whole track, so every time shows the gesture's value.
#pragma once

#include "services/showcase/timeline/showcase_timeline.h"
#include "state/showcase/workspace/showcase_workspace_state.h"

namespace vd {

// An orbit key puts the timeline in orbit mode with that single key, a free key in free mode;
// the other camera track is kept.
ShowcaseTimeline showcaseWithPendingCamera(const ShowcaseTimeline& timeline, const ShowcasePendingCamera& camera);
ShowcaseTimeline showcaseWithPendingLens(const ShowcaseTimeline& timeline, const ShowcaseLensKey& lens);
ShowcaseTimeline showcaseWithPendingBlur(const ShowcaseTimeline& timeline, const ShowcaseBlurKey& blur);

// The workspace's pending camera, lens and blur laid over the timeline, in that order.
ShowcaseTimeline showcaseViewTimeline(const ShowcaseTimeline& timeline, const ShowcaseWorkspaceState& workspace);

// The camera key at `tMs` on the track the camera mode uses: where a gesture starts when
// nothing is pending.
ShowcasePendingCamera showcaseCameraKeyAt(const ShowcaseTimeline& timeline, double tMs);

}  // namespace vd
