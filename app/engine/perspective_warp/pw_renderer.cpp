/*
 * Rasterises the layer's body once and draws that picture through the warp mesh. The mesh is built
 * first, so a warp without usable planes costs no raster. Its rest points are then turned from
 * layer units into raster pixels, and the moved positions go to the draw as they are.
 */
#include "engine/perspective_warp/pw_renderer.h"

#include "layers/base/editor_layer.h"
#include "layers/perspective_warp/perspective_warp_spec.h"
#include "engine/deform/textured_mesh_draw.h"
#include "engine/perspective_warp/pw_mesh.h"

namespace vd {

void PerspectiveWarpRenderer::paint(Canvas& canvas, const EditorLayer& layer, const PerspectiveWarpSpec& spec,
                                    const BodyPainter& bodyPainter) {
    const QRectF bounds = layer.bounds();
    if (bounds.isEmpty() || spec.planes.empty()) return;
    PwMesh mesh = perspectiveWarpMesh(spec, bounds);
    if (mesh.isEmpty()) return;
    const std::optional<QImage> raster = rasterizeDeformationSource(layer, bounds, bodyPainter);
    if (!raster) return;
    const QRectF inner = rasterInnerRect(*raster);
    const double sx = inner.width() / bounds.width(), sy = inner.height() / bounds.height();
    // An alias, not a copy: after the loop mesh.rest no longer holds layer units.
    std::vector<float>& texCoords = mesh.rest;
    for (std::size_t i = 0; i + 1 < texCoords.size(); i += 2) {
        // With bounds from 0 to 100 and an inner rectangle from 1 to 201, x = 50 becomes 1 + 50 *
        // 2 = 101.
        texCoords[i] = float(inner.left() + (texCoords[i] - bounds.left()) * sx);
        texCoords[i + 1] = float(inner.top() + (texCoords[i + 1] - bounds.top()) * sy);
    }
    drawTexturedMesh(canvas, *raster, mesh.positions, texCoords, std::move(mesh.indices));
}

}  // namespace vd
