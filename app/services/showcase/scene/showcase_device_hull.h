// Boxes that hold the device in its own frame at a fold or lid angle, and how far the device must
// rise so that none of it lies below the floor: a device stands on the floor or above it at every
// pose, whatever its size, its turn or its fold.
#pragma once

#include "services/showcase/scene/showcase_stage.h"
#include "services/showcase/timeline/showcase_pose_key.h"

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace vd {

// A foldable's box cut at its hinge: the leaf that stays and the leaf that turns.
struct ShowcaseFoldHalves {
    ShowcaseBounds fixed{};
    ShowcaseBounds moving{};
};

// None when the cover screen does not lie across the hinge along the local X axis.
std::optional<ShowcaseFoldHalves> showcaseFoldHalves(const ShowcaseBounds& bounds, const ShowcaseHinge& hinge,
                                                      const glm::dvec3& coverCentre);

// Corners of boxes that together hold the device at `foldDeg` (the fold or lid angle the
// evaluation gives): its box when rigid; a foldable's fixed and turned leaves and its spine; a laptop's base and
// its lid, a slab behind the screen from the pivot to the top of the box, turned about the pivot.
std::vector<glm::dvec3> showcaseDeviceHull(const ShowcaseStage& stage, std::optional<double> foldDeg);

// How far `pose` must rise for no corner of the hull to lie below the stage's floor; 0 without a
// floor.
double showcaseFloorLift(const ShowcaseStage& stage, const ShowcasePoseKey& pose, std::optional<double> foldDeg);

}  // namespace vd
