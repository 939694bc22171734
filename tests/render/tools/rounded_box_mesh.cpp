#include "rounded_box_mesh.h"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace vd::test {
namespace {

// Grid lines along one axis of a face. A face point at distance d beyond the flat part is pushed
// onto the rounding at angle atan(d / radius), so d = radius * tan(angle) spaces the angles
// evenly; each face covers the first 45 degrees of an edge and its neighbour the rest.
std::vector<float> gridLines(float half, float radius, int arcSegments) {
    const float inner = half - radius;
    std::vector<float> band;
    for (int k = 1; k <= arcSegments; ++k)
        band.push_back(radius * std::tan(glm::quarter_pi<float>() * k / arcSegments));
    std::vector<float> lines;
    for (auto it = band.rbegin(); it != band.rend(); ++it) lines.push_back(-inner - *it);
    lines.push_back(-inner);
    lines.push_back(inner);
    for (float d : band) lines.push_back(inner + d);
    return lines;
}

void addFace(RoundedBoxMesh& mesh, const glm::vec3& half, float radius, int arcSegments, int axis, float sign) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    const std::vector<float> us = gridLines(half[u], radius, arcSegments);
    const std::vector<float> vs = gridLines(half[v], radius, arcSegments);
    const glm::vec3 inner = half - glm::vec3(radius);
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    for (float vc : vs) {
        for (float uc : us) {
            glm::vec3 p;
            p[axis] = sign * half[axis];
            p[u] = uc;
            p[v] = vc;
            const glm::vec3 core = glm::clamp(p, -inner, inner);
            const glm::vec3 normal = glm::normalize(p - core);
            mesh.positions.push_back(core + radius * normal);
            mesh.normals.push_back(normal);
        }
    }
    const auto columns = static_cast<uint32_t>(us.size());
    for (uint32_t j = 0; j + 1 < vs.size(); ++j) {
        for (uint32_t i = 0; i + 1 < columns; ++i) {
            const uint32_t a = first + j * columns + i;
            const uint32_t b = a + 1;
            const uint32_t c = a + columns + 1;
            const uint32_t d = a + columns;
            // (u, v, axis) is right-handed, so u-then-v turns counter-clockwise seen from +axis.
            if (sign > 0)
                mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
            else
                mesh.indices.insert(mesh.indices.end(), {a, c, b, a, d, c});
        }
    }
}

}  // namespace

RoundedBoxMesh makeRoundedBox(const glm::vec3& halfExtents, float radius, int arcSegments) {
    const float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    const float r = std::clamp(radius, 1e-4f, smallest);
    const int segments = std::max(arcSegments, 1);
    RoundedBoxMesh mesh;
    for (int axis = 0; axis < 3; ++axis) {
        addFace(mesh, halfExtents, r, segments, axis, 1.0f);
        addFace(mesh, halfExtents, r, segments, axis, -1.0f);
    }
    return mesh;
}

}  // namespace vd::test
