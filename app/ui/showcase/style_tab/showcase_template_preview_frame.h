// Which moment of a template its preview picture shows: its first frame when a quarter of the
// device or more stands in it, else the first moment at which the most of the device does. A move
// that opens on the screen glass (a macro pull-back, a close-up) is shown once the device comes
// into view; one that opens on the device keeps its first frame.
#pragma once

#include "services/showcase/scene/showcase_shot.h"
#include "services/showcase/scene/showcase_stage.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <cstdint>

namespace vd {

// How much of the device's box, projected into the shot's frame, lies inside the frame: 1 when
// the whole box is in view, 0 when none of it is or the camera stands within its reach.
double showcaseDeviceInFrame(const ShowcaseShot& shot, const ShowcaseStage& stage, double aspect);

// The preview moment of a timeline (a template applied to a starter), sampled every 100 ms.
int64_t showcaseTemplatePreviewMs(const ShowcaseTimeline& timeline, const ShowcaseStage& stage);

}  // namespace vd
