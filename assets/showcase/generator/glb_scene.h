// A glTF 2.0 scene of named nodes, each with at most one mesh of one metallic-roughness
// material, written as one binary (.glb) file.
#pragma once

#include "mesh.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace vd::showcase_assets {

struct Material {
    std::string name;
    uint32_t srgb = 0xFFFFFF;  // 0xRRGGBB as authored; written linearised
    float roughness = 0.5f;
    float metallic = 0.0f;
    float alpha = 1.0f;  // below 1: blended
};

struct Node {
    std::string name;
    int mesh = -1;  // index into GlbScene::meshes, or none
    int material = -1;
    glm::vec3 translation{0};
    std::vector<int> children;
};

class GlbScene {
  public:
    int addMaterial(Material material);
    // A node under `parent` (-1: a root of the scene); answers its index.
    int addNode(const std::string& name, int parent = -1, glm::vec3 translation = glm::vec3(0));
    int addMeshNode(const std::string& name, Mesh mesh, int material, int parent = -1);

    // The box of every vertex in model space (translations applied).
    std::pair<glm::vec3, glm::vec3> bounds() const;
    // The box of one node's own mesh in model space.
    std::pair<glm::vec3, glm::vec3> nodeBounds(const std::string& name) const;

    // Throws std::runtime_error when the file cannot be written.
    void write(const std::string& path) const;

  private:
    glm::vec3 worldOffset(int node) const;

    std::vector<Material> _materials;
    std::vector<Node> _nodes;
    std::vector<int> _parents;
    std::vector<Mesh> _meshes;
};

}  // namespace vd::showcase_assets
