// The pixel size of a device screen's home-screen texture: 1200 px per 0.065 m of screen width,
// never wider than 4096; the colourful phone home screen is drawn at 1728 px so its atlas cells
// stay sharp.
#pragma once

#include "services/showcase/scene/showcase_screen_geometry.h"

#include <QSize>

#include <optional>

namespace vd {

inline constexpr int kShowcaseColourfulPhoneTextureWidth = 1728;

int showcaseScreenTextureWidth(std::optional<double> screenWidthMetres);

// Height over width from the geometry when there is one, else 1 ÷ the scene's width-to-height
// ratio; colourfulPhone: the phone atlas is used with the colourful decoy style.
QSize showcaseScreenTextureSize(const std::optional<ShowcaseScreenGeometry>& geometry, double sceneAspect,
                                bool colourfulPhone);

}  // namespace vd
