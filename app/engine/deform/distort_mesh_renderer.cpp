/*
 * Draws a body through a distort quad by rasterising its bounds and pairing a grid spread over the
 * quad with an even one over the raster.
 */
#include "engine/deform/distort_mesh_renderer.h"

#include "core/geometry/grid_mesh.h"
#include "layers/base/editor_layer.h"
#include "layers/distort/distort_mesh.h"
#include "engine/deform/textured_mesh_draw.h"

namespace vd {

void DistortMeshRenderer::paint(Canvas& canvas, const EditorLayer& layer, const DistortQuad& quad,
                                const BodyPainter& bodyPainter) {
    const QRectF bounds = layer.bounds();
    if (bounds.isEmpty()) return;
    const std::optional<QImage> raster = rasterizeDeformationSource(layer, bounds, bodyPainter);
    if (!raster) return;
    // bilinearQuadPositions takes no side count, so its grid must also have kGridSide points a
    // side, 17 x 17 = 289.
    drawTexturedMesh(canvas, *raster, bilinearQuadPositions(bounds, quad),
                     gridRestPositions(rasterInnerRect(*raster), kGridSide, kGridSide),
                     gridTriangleIndices(kGridSide, kGridSide));
}

}  // namespace vd
