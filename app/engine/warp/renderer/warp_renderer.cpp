/*
 * Paints a layer body directly, or through a warp by rasterising it and drawing the picture on a
 * bent triangle grid. The mesh is computed from the source rectangle and the warp's knots, and the
 * same sample parameters then place the texture coordinates.
 */
#include "engine/warp/renderer/warp_renderer.h"

#include "core/geometry/grid_mesh.h"
#include "engine/deform/textured_mesh_draw.h"
#include "layers/base/editor_layer.h"
#include "layers/warp/warp_geometry.h"

#include <algorithm>

namespace vd {
namespace {

// The knots of a warp without a lattice: a single cell spanning the whole rectangle.
const std::vector<double> kUnitKnots{0.0, 1.0};

}  // namespace

void WarpRenderer::paintBody(Canvas& canvas, const EditorLayer& layer, const BodyPainter& bodyPainter) {
    if (const WarpSpec* spec = layer.warp(); spec && !spec->isIdentity())
        paintWarped(canvas, layer, *spec, bodyPainter);
    else
        bodyPainter(canvas);
}

void WarpRenderer::paintWarped(Canvas& canvas, const EditorLayer& layer, const WarpSpec& spec,
                               const BodyPainter& bodyPainter) {
    const QRectF rect = deformationSourceRect(layer);
    if (rect.isEmpty()) return;
    const std::optional<QImage> raster = rasterizeDeformationSource(layer, rect, bodyPainter);
    if (!raster) return;
    const WarpMesh mesh = meshFor(rect, spec);
    // Texture coordinates are taken over the raster's inner rectangle, not from
    // mesh.restPositions, which lie in the layer's source rectangle. Using the same us and vs
    // keeps each vertex paired with its own spot in the picture.
    drawTexturedMesh(canvas, *raster, mesh.positions, restPositionsAt(rasterInnerRect(*raster), mesh.us, mesh.vs),
                     gridTriangleIndices(int(mesh.us.size()), int(mesh.vs.size())));
}

WarpMesh WarpRenderer::meshFor(const QRectF& rect, const WarpSpec& spec) {
    const std::vector<double>& uKnots = spec.lattice ? spec.lattice->uKnots() : kUnitKnots;
    const std::vector<double>& vKnots = spec.lattice ? spec.lattice->vKnots() : kUnitKnots;
    WarpMesh mesh;
    mesh.us = warpSampleParams(uKnots, samplesPerCell(int(uKnots.size()) - 1));
    mesh.vs = warpSampleParams(vKnots, samplesPerCell(int(vKnots.size()) - 1));
    mesh.restPositions = restPositionsAt(rect, mesh.us, mesh.vs);
    mesh.positions = warpPositionsAt(rect, spec, mesh.us, mesh.vs);
    return mesh;
}

// The first branch also keeps a zero count away from the division. Two cells give 48, capped to
// 16; eight give 12; twenty give 4, raised to 6.
int WarpRenderer::samplesPerCell(int cells) { return cells <= 1 ? 23 : std::clamp(96 / cells, 6, 16); }

}  // namespace vd
