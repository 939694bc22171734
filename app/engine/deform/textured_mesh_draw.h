// The one way every deformation draws its raster: triangles whose positions are where the
// body goes (layer units) and whose texture coordinates are raster pixels, sampled bilinearly
// with the edges clamped, anti-aliased on the mesh's outline, source-over.
#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace vd {

class Canvas;

// x, y pairs for positions and texture coordinates (as many of each); three indices a triangle.
// Throws std::invalid_argument when the lists do not match.
void drawTexturedMesh(Canvas& canvas, const QImage& raster, const std::vector<float>& positions,
                      const std::vector<float>& texCoords, std::vector<std::uint32_t> indices);

// The same draw for a 16-bit index list (the shared grid lists).
void drawTexturedMesh(Canvas& canvas, const QImage& raster, const std::vector<float>& positions,
                      const std::vector<float>& texCoords, const std::vector<std::uint16_t>& indices);

}  // namespace vd
