// What the open design gives a Showcase export beside the scene: the metadata its stills carry
// and, when the home screens show the design and a picture of it plays, the icon at each frame's
// own time.
#pragma once

#include "framework/providers/providers.h"
#include "services/export/showcase/showcase_exporter.h"

namespace vd {

// The side the Showcase renders the design's icon at.
inline constexpr int kShowcaseIconSide = 1024;

// Read when the export starts: later edits do not reach it.
ShowcaseExportDesign showcaseExportDesign(ProviderContainer& providers);

}  // namespace vd
