// A picture file shown on a device screen: decoded off the UI thread at the size the screen's
// texture takes it and cropped to the screen's aspect, through the process's shared decodes.
#pragma once

#include "framework/async/task.h"
#include "services/showcase/renderer/showcase_cover_pixels.h"

#include <QSize>

#include <optional>
#include <string>

namespace vd {

// The box a screen picture covers: the screen's aspect (width ÷ height), its longer side
// kShowcaseCoverMaxEdge; square for an aspect that is not a positive number.
QSize showcaseScreenPictureBox(double aspect);

// The picture as the screen uploads it; none when the file is missing or does not decode.
Task<std::optional<ShowcaseCoverPixels>> showcaseScreenPicture(std::string path, double aspect);

}  // namespace vd
