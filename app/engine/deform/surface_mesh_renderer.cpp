/*
 * Draws a body through a surface mesh by rasterising its bounds and pairing the mesh's points with
 * an even grid over the raster.
 */
#include "engine/deform/surface_mesh_renderer.h"

#include "core/geometry/grid_mesh.h"
#include "layers/base/editor_layer.h"
#include "layers/smart_object/surface_mesh_grid.h"
#include "engine/deform/textured_mesh_draw.h"

namespace vd {

void SurfaceMeshRenderer::paint(Canvas& canvas, const EditorLayer& layer, const SurfaceMeshGrid& mesh,
                                const BodyPainter& bodyPainter) {
    const QRectF bounds = layer.bounds();
    if (bounds.isEmpty()) return;
    const std::optional<QImage> raster = rasterizeDeformationSource(layer, bounds, bodyPainter);
    if (!raster) return;
    // Points number one more than cells each way: 3 x 2 cells need 4 x 3 = 12 points.
    const int columns = mesh.cols() + 1, rows = mesh.rows() + 1;
    drawTexturedMesh(canvas, *raster, mesh.points(), gridRestPositions(rasterInnerRect(*raster), columns, rows),
                     gridTriangleIndices(columns, rows));
}

}  // namespace vd
