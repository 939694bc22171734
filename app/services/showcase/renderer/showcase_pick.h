// The answer to a viewport pick: how far the surface under the pointer is from the camera.
#pragma once

namespace vd {

struct ShowcasePick {
    double distanceM = 0;

    bool operator==(const ShowcasePick&) const = default;
};

}  // namespace vd
