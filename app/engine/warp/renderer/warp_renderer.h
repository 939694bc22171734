// Draws a layer body through its envelope warp as a textured grid: the last link of the
// deformation chain. An absent or identity warp paints the body straight through.
#pragma once

#include "engine/deform/body_raster.h"

#include <vector>

namespace vd {

struct WarpSpec;

struct WarpMesh {
    std::vector<double> us;  // sample parameters across
    std::vector<double> vs;  // and down
    std::vector<float> positions;
    std::vector<float> restPositions;
};

class WarpRenderer {
  public:
    static void paintBody(Canvas& canvas, const EditorLayer& layer, const BodyPainter& bodyPainter);
    // Draws nothing when the source rectangle is empty or its raster comes out empty.
    static void paintWarped(Canvas& canvas, const EditorLayer& layer, const WarpSpec& spec,
                            const BodyPainter& bodyPainter);
    static WarpMesh meshFor(const QRectF& rect, const WarpSpec& spec);
    // 23 for a single cell; else 96 / cells within [6, 16].
    static int samplesPerCell(int cells);
};

}  // namespace vd
