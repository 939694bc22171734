/*
 * Turns flat coordinate lists into a TriangleMesh and draws it with the raster as an image shader.
 */
#include "engine/deform/textured_mesh_draw.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "framework/canvas/triangle_mesh.h"

#include <stdexcept>

namespace vd {

void drawTexturedMesh(Canvas& canvas, const QImage& raster, const std::vector<float>& positions,
                      const std::vector<float>& texCoords, std::vector<std::uint32_t> indices) {
    // The loop below reads both lists with one index, so unequal lengths would run past the
    // shorter one. A grid of 289 points has 578 floats in each list.
    if (positions.size() != texCoords.size() || positions.size() % 2 != 0)
        throw std::invalid_argument("textured mesh: positions and texture coordinates do not match");
    TriangleMesh mesh;
    mesh.positions.reserve(positions.size() / 2);
    mesh.texCoords.reserve(texCoords.size() / 2);
    for (std::size_t i = 0; i + 1 < positions.size(); i += 2) {
        mesh.positions.emplace_back(positions[i], positions[i + 1]);
        mesh.texCoords.emplace_back(texCoords[i], texCoords[i + 1]);
    }
    // Indices count points, not floats, so index 1 means the pair at floats 2 and 3.
    mesh.indices = std::move(indices);
    Paint paint;
    paint.antiAlias = true;
    paint.filterQuality = FilterQuality::medium;
    // Texture coordinates are raster pixels: the shader's matrix is the identity.
    paint.shader = Shader::image(raster, TileMode::clamp, TileMode::clamp, QTransform(), FilterQuality::medium);
    canvas.drawMesh(mesh, BlendMode::srcOver, paint);
}

void drawTexturedMesh(Canvas& canvas, const QImage& raster, const std::vector<float>& positions,
                      const std::vector<float>& texCoords, const std::vector<std::uint16_t>& indices) {
    // The widened list is a 32-bit vector, so this call picks the overload above and does not call
    // itself.
    drawTexturedMesh(canvas, raster, positions, texCoords, std::vector<std::uint32_t>(indices.begin(), indices.end()));
}

}  // namespace vd
