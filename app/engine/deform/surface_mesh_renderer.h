// Draws a body through a smart object's surface mesh: the raster's evenly spread grid moved
// onto the mesh's points.
#pragma once

#include "engine/deform/body_raster.h"

namespace vd {

class SurfaceMeshGrid;

class SurfaceMeshRenderer {
  public:
    // Draws nothing when the bounds are empty or the raster comes out empty.
    static void paint(Canvas& canvas, const EditorLayer& layer, const SurfaceMeshGrid& mesh,
                      const BodyPainter& bodyPainter);
};

}  // namespace vd
