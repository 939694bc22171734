// The triangles of a glTF binary's meshes, read on the CPU so the renderer can find the surface
// under the pointer: the GPU renderer answers no depth queries.
#pragma once

#include <QByteArray>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vd {

// The triangles of one node's mesh in the node's own frame, three corners per triangle.
struct ShowcaseNodeTriangles {
    std::string name{};
    int occurrence = 0;  // how many nodes of this name came before it
    std::vector<glm::vec3> corners{};
};

// Read by the one GLB reader (engine/render3d), each node's mesh in the node's own frame.
// Throws Glb3DException (a std::runtime_error) for bytes that are not a readable glTF binary.
std::vector<ShowcaseNodeTriangles> readShowcaseGlbTriangles(const QByteArray& glb);

// The distance along the ray (origin + t × direction, direction unit length) to the nearest
// triangle corner set transformed by `world`, or none.
std::optional<double> showcaseRayHit(const glm::dvec3& origin, const glm::dvec3& direction,
                                     const std::vector<glm::vec3>& corners, const glm::dmat4& world);

}  // namespace vd
