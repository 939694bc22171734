/*
 * Draws a picture through a liquify mesh as textured triangles. Baking is painting onto a
 * transparent picture of the source's own size, so both uses share paint and its vertex mapping.
 */
#include "engine/liquify/liquify_mesh_painter.h"

#include "framework/canvas/canvas.h"
#include "layers/liquify/liquify_mesh.h"
#include "engine/deform/textured_mesh_draw.h"

namespace vd {

QImage LiquifyMeshPainter::bakeToImageSync(const LiquifyMesh& mesh, const QImage& source) {
    QImage baked(source.size(), QImage::Format_RGBA8888_Premultiplied);
    baked.fill(Qt::transparent);
    Canvas canvas(baked);
    // The destination is the whole picture, so the anchor rectangle is stretched over it whatever
    // units it uses.
    paint(canvas, QRectF(0, 0, source.width(), source.height()), mesh, source);
    return baked;
}

void LiquifyMeshPainter::paint(Canvas& canvas, const QRectF& destRect, const LiquifyMesh& mesh, const QImage& source) {
    drawTexturedMesh(canvas, source, scaleVerticesToDest(mesh.vertexDisplacedComposed(), mesh.anchorRect(), destRect),
                     mesh.vertexRest(), mesh.triangleIndices());
}

std::vector<float> LiquifyMeshPainter::scaleVerticesToDest(const std::vector<float>& positions, const QRectF& source,
                                                           const QRectF& dest) {
    std::vector<float> out(positions.size(), 0.0f);
    if (!(source.width() > 0) || !(source.height() > 0)) return out;
    // With a source spanning 0 to 100 and a destination spanning 20 to 220, the scale is 2 and x =
    // 30 lands at 80.
    const double sx = dest.width() / source.width(), sy = dest.height() / source.height();
    for (std::size_t i = 0; i + 1 < positions.size(); i += 2) {
        out[i] = float(dest.left() + (positions[i] - source.left()) * sx);
        out[i + 1] = float(dest.top() + (positions[i + 1] - source.top()) * sy);
    }
    return out;
}

}  // namespace vd
