// Draws a body through a perspective warp's planes; nothing is drawn without planes.
#pragma once

#include "engine/deform/body_raster.h"

namespace vd {

struct PerspectiveWarpSpec;

class PerspectiveWarpRenderer {
  public:
    static void paint(Canvas& canvas, const EditorLayer& layer, const PerspectiveWarpSpec& spec,
                      const BodyPainter& bodyPainter);
};

}  // namespace vd
