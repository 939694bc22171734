// The triangle mesh that fills a puppet's silhouette: boundary samples, a triangular lattice
// inside, and the pins' anchor points, triangulated and trimmed to the silhouette.
#pragma once

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vd {

struct PuppetMesh {
    static constexpr std::int64_t kMaxVertices = 65535;

    std::vector<float> positions;        // x, y in layer units (the rest shape)
    std::vector<std::uint32_t> indices;  // three a triangle; every vertex is used
    QRectF bounds;                       // of all contour points
    // Unique per built mesh for the life of the process: solutions are keyed by it, never by address.
    std::uint64_t serial = 0;

    bool isEmpty() const { return indices.empty(); }
    std::size_t vertexCount() const { return positions.size() / 2; }
    std::size_t triangleCount() const { return indices.size() / 3; }
    // The nearest vertex (the lower number on a tie); -1 without vertices.
    int nearestVertex(QPointF point) const;

    static std::uint64_t nextSerial();
};

using PuppetMeshPtr = std::shared_ptr<const PuppetMesh>;

// The spacing the mesh is built at: the rectangle's long side / clamp(subdivisions, 4, 256),
// grown by 1.25 until the vertex estimate fits (at most 64 times); none when it never does.
std::optional<double> puppetMeshSpacing(const QRectF& rect, const std::vector<std::vector<QPointF>>& contours,
                                        std::size_t extraPoints, int subdivisions);

// None when there is no usable contour (the first needs 3 points), the rectangle or the
// contours have no area, the vertex budget cannot be met, or no triangle lies inside.
std::optional<PuppetMesh> buildPuppetMesh(const QRectF& rect, const std::vector<std::vector<QPointF>>& contours,
                                          const std::vector<QPointF>& extraPoints, int subdivisions);

}  // namespace vd
