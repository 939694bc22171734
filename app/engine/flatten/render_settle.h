// The settle loop of final renders: effect inputs that are computed in the background (bevel
// fields, traced stroke contours) may still be missing after a pass; the loop waits for them and
// renders again. The effects engine installs its loop; until then a render is one pass.
#pragma once

#include "framework/async/task.h"

#include <QImage>

#include <functional>

namespace vd {

using SettledRender = std::function<Task<QImage>()>;
// Runs render at least once and answers the last image; superseded images are dropped.
using RenderSettledLoop = std::function<Task<QImage>(SettledRender render)>;

// Replaces the loop for the whole process (UI thread); an empty function restores the single pass.
void installRenderSettledLoop(RenderSettledLoop loop);

Task<QImage> renderSettled(SettledRender render);

}  // namespace vd
