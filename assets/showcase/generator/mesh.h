// Triangle meshes for the Showcase models: positions and normals in metres, UVs with v down.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace vd::showcase_assets {

struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;  // counter-clockwise seen from outside

    void append(const Mesh& other);
    Mesh transformed(const glm::mat4& m) const;
};

// Corner radii of a rounded rectangle, from the top-left corner clockwise as seen from +z.
struct Corners {
    float topLeft, topRight, bottomRight, bottomLeft;
    static Corners all(float r) { return {r, r, r, r}; }
};

// A slab of size w × h × d centred at the origin: a rounded rectangle outline in the xy plane,
// extruded along z, its front and back edges rounded with radius `bevel`. UVs map the front
// face upright over the whole outline.
Mesh roundedSlab(float w, float h, float d, Corners corners, float bevel, int cornerSegments = 10,
                 int bevelSegments = 4);

// A flat rounded rectangle centred at `center` spanned by unit `right` and `up`, facing
// right × up; u runs right, v down over its full size (a texture shows upright).
Mesh roundedPlate(glm::vec3 center, glm::vec3 right, glm::vec3 up, float w, float h, float radius,
                  int cornerSegments = 10);

// A closed cylinder along y from y0 to y1, its rims rounded with `bevel`.
Mesh cylinder(float radius, float y0, float y1, float bevel = 0, int segments = 48);
Mesh sphere(float radius, int rings = 24, int segments = 48);
Mesh torus(float major, float minor, int rings = 48, int segments = 24);

// A smooth noisy rock: a sphere scaled to `size` with its surface pushed by seeded noise.
Mesh rock(glm::vec3 size, uint32_t seed, float roughness, bool faceted);
// A pointed hexagonal crystal standing on y = 0.
Mesh crystal(float radius, float height, float tip);

// Flat shading: every triangle its own three vertices with the face normal.
Mesh faceted(const Mesh& mesh);

}  // namespace vd::showcase_assets
