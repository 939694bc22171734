// A triangle mesh for Canvas::drawMesh: positions in local units, texture coordinates in the
// paint shader's own space, optional per-vertex colours and 32-bit triangle indices (a mesh may hold
// more than 65,536 vertices, e.g. many perspective planes).
#pragma once

#include <QPointF>

#include <cstdint>
#include <vector>

namespace vd {

struct TriangleMesh {
    std::vector<QPointF> positions;
    // As many as positions, or empty to sample the shader at the positions themselves.
    std::vector<QPointF> texCoords;
    // ARGB, as many as positions, or empty. They multiply the shader's colour (or are the
    // colour when the paint has no shader).
    std::vector<std::uint32_t> colors;
    // Three a triangle; empty: the positions taken three at a time.
    std::vector<std::uint32_t> indices;

    bool operator==(const TriangleMesh&) const = default;
};

}  // namespace vd
