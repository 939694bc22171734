// A box with rounded edges and corners (the box grown by a sphere), with smooth normals.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace vd::test {

struct RoundedBoxMesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<uint32_t> indices;  // counter-clockwise triangles seen from outside
};

// halfExtents are the outer half sizes; radius is clamped to the smallest of them. Each rounded
// edge spans 2 * arcSegments steps of equal angle.
RoundedBoxMesh makeRoundedBox(const glm::vec3& halfExtents, float radius, int arcSegments);

}  // namespace vd::test
