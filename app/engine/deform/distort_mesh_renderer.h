// Draws a body through a distort quad that is not convex, as a 17 x 17 grid interpolated
// bilinearly between the quad's side edges (a convex quad is a projective canvas transform).
#pragma once

#include "engine/deform/body_raster.h"

namespace vd {

struct DistortQuad;

class DistortMeshRenderer {
  public:
    static constexpr int kGridSide = 17;

    // Draws nothing when the bounds are empty or the raster comes out empty.
    static void paint(Canvas& canvas, const EditorLayer& layer, const DistortQuad& quad,
                      const BodyPainter& bodyPainter);
};

}  // namespace vd
