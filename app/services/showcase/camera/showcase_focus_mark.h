// What the focus overlay shows at the playhead, and the parts of it a pointer can be on.
#pragma once

#include "services/showcase/camera/showcase_camera.h"
#include "services/showcase/timeline/showcase_lens_key.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace vd {

struct ShowcaseFocusMark {
    ShowcaseCamera camera{};
    glm::dvec3 focusWorld{0, 0, 0};  // the world point in focus
    glm::dmat4 pose{1.0};            // the device pose matrix
    ShowcaseLensKey lens{};

    bool operator==(const ShowcaseFocusMark&) const = default;
};

// The focus point itself, the aperture ring around it, and the ruler of the focus offset.
enum class ShowcaseFocusHandle { crosshair, ring, ruler };

}  // namespace vd
