// Writes one mesh with one metallic-roughness material as a glTF 2.0 binary (.glb) file.
#pragma once

#include "rounded_box_mesh.h"

#include <glm/vec4.hpp>

#include <string>

namespace vd::test {

struct GlbMaterial {
    std::string name;
    glm::vec4 baseColor;  // linear RGBA
    float metallic = 0.0f;
    float roughness = 1.0f;
};

// Throws std::runtime_error when the file cannot be written.
void writeGlb(const std::string& path, const RoundedBoxMesh& mesh, const GlbMaterial& material);

}  // namespace vd::test
