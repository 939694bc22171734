// Triangle indices and resting vertex positions of a regular grid, shared by the mesh
// renderers of warps, distort meshes, surface meshes, liquify and puppets.
#pragma once

#include <QRectF>

#include <cstdint>
#include <vector>

namespace vd {

// Indices are 16-bit, so a grid holds at most this many vertices.
inline constexpr int kMaxGridVertices = 65536;

// Two triangles per cell, (a, a+1, a+C) and (a+C, a+1, a+C+1), row by row. The list is
// built once per grid size and shared; callers must not change it. Throws
// std::invalid_argument for fewer than one column or row or more than kMaxGridVertices.
const std::vector<uint16_t>& gridTriangleIndices(int columns, int rows);

// x, y of every vertex, row-major from the top-left, spread evenly over `rect`. Same limits.
std::vector<float> gridRestPositions(const QRectF& rect, int columns, int rows);

}  // namespace vd
