#include "state/showcase/edit_scope/showcase_screen_texture_size.h"

#include <algorithm>
#include <cmath>

namespace vd {

int showcaseScreenTextureWidth(std::optional<double> w) {
    if (!w || !std::isfinite(*w) || *w <= 0.0) return 1200;
    const double width = std::round(*w * 1200.0 / 0.065);
    return static_cast<int>(std::clamp(width, 1200.0, 4096.0));
}

QSize showcaseScreenTextureSize(const std::optional<ShowcaseScreenGeometry>& geometry, double sceneAspect,
                                bool colourfulPhone) {
    const double ratio = geometry ? geometry->height / geometry->width : 1.0 / sceneAspect;
    const int width = colourfulPhone
                          ? kShowcaseColourfulPhoneTextureWidth
                          : showcaseScreenTextureWidth(geometry ? std::optional(geometry->width) : std::nullopt);
    return {width, static_cast<int>(std::lround(ratio * width))};
}

}  // namespace vd
