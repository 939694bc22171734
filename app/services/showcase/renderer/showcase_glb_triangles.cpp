#include "services/showcase/renderer/showcase_glb_triangles.h"

#include "engine/render3d/glb_loader.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <map>

namespace vd {

std::vector<ShowcaseNodeTriangles> readShowcaseGlbTriangles(const QByteArray& glb) {
    const GlbReader reader(glb);
    std::vector<ShowcaseNodeTriangles> nodes;
    std::map<std::string, int> seen;
    for (size_t i = 0; i < reader.nodeCount(); ++i) {
        std::string name = reader.nodeName(i);
        const int occurrence = seen[name]++;
        const std::optional<size_t> mesh = reader.nodeMesh(i);
        if (!mesh) continue;
        ShowcaseNodeTriangles node{std::move(name), occurrence, {}};
        for (const Mesh3D& primitive : reader.meshPrimitives(*mesh, glm::dmat4(1))) {
            const std::vector<uint32_t>& indices = primitive.indices;
            for (size_t k = 0; k + 2 < indices.size(); k += 3)
                for (size_t c = 0; c < 3; ++c) {
                    const float* p = primitive.positions.data() + static_cast<size_t>(indices[k + c]) * 3;
                    node.corners.emplace_back(p[0], p[1], p[2]);
                }
        }
        nodes.push_back(std::move(node));
    }
    return nodes;
}

std::optional<double> showcaseRayHit(const glm::dvec3& origin, const glm::dvec3& direction,
                                     const std::vector<glm::vec3>& corners, const glm::dmat4& world) {
    std::optional<double> nearest;
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        const glm::dvec3 a(world * glm::dvec4(glm::dvec3(corners[i]), 1.0));
        const glm::dvec3 b(world * glm::dvec4(glm::dvec3(corners[i + 1]), 1.0));
        const glm::dvec3 c(world * glm::dvec4(glm::dvec3(corners[i + 2]), 1.0));
        // Möller–Trumbore, both faces.
        const glm::dvec3 e1 = b - a;
        const glm::dvec3 e2 = c - a;
        const glm::dvec3 p = glm::cross(direction, e2);
        const double det = glm::dot(e1, p);
        if (std::abs(det) < 1e-14) continue;
        const double inv = 1.0 / det;
        const glm::dvec3 s = origin - a;
        const double u = glm::dot(s, p) * inv;
        if (u < 0 || u > 1) continue;
        const glm::dvec3 q = glm::cross(s, e1);
        const double v = glm::dot(direction, q) * inv;
        if (v < 0 || u + v > 1) continue;
        const double t = glm::dot(e2, q) * inv;
        if (t > 0 && (!nearest || t < *nearest)) nearest = t;
    }
    return nearest;
}

}  // namespace vd
