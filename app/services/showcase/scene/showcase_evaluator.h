// One frame of a Showcase: the timeline sampled at a time against the device's stage. Runs for
// every displayed and exported frame.
#pragma once

#include "services/showcase/camera/showcase_camera.h"
#include "services/showcase/scene/showcase_shot.h"
#include "services/showcase/scene/showcase_stage.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <glm/vec3.hpp>

#include <optional>

namespace vd {

struct ShowcaseCameraFrame {
    ShowcaseCamera camera{};
    glm::dvec3 framedPoint{0, 0, 0};  // the anchor's point (orbit) or the free key's target
};

// `tMs` may be any number; it is clamped into the timeline's length.
ShowcaseShot evaluateShowcase(const ShowcaseTimeline& timeline, double tMs, const ShowcaseStage& stage);

// The device's pose at `tMs`: the device track sampled from where the model stands at rest
// (`ShowcaseStage::restLift`), raised onto the podium when there is one.
ShowcasePoseKey showcaseDevicePoseAt(const ShowcaseTimeline& timeline, double tMs, const ShowcaseStage& stage);

// The framed camera at `tMs` for a device pose (`showcaseDevicePoseAt`).
ShowcaseCameraFrame showcaseCameraAt(const ShowcaseTimeline& timeline, double tMs, const ShowcaseStage& stage,
                                     const ShowcasePoseKey& pose);

// The fold or lid angle in degrees; none for a device that neither folds nor has a lid.
std::optional<double> showcaseFoldAt(const ShowcaseTimeline& timeline, double tMs, const ShowcaseStage& stage);

// The camera kept 2 cm above the floor, its target unmoved.
ShowcaseCamera showcaseAboveFloor(const ShowcaseCamera& camera, std::optional<double> floorY);

}  // namespace vd
