// The reader of binary glTF (GLB) files for the CPU renderer and picking; glb_gpu_check.h guards
// the GPU loader. The bytes are untrusted: every offset, stride and count is checked in 64 bits
// before anything is allocated, every index against its vertex count, the node graph for cycles,
// and what the primitives and shared nodes may emit is capped as each is counted.
#pragma once

#include "engine/render3d/scene3d.h"

#include <QByteArray>

#include <glm/mat4x4.hpp>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vd {

class Glb3DException : public std::runtime_error {
  public:
    explicit Glb3DException(const std::string& message) : std::runtime_error(message) {}
    // "Glb3DException: " and the message.
    std::string text() const { return std::string("Glb3DException: ") + what(); }
};

// The container, JSON document and buffers of one file, read for one load.
class GlbReader {
  public:
    // Throws Glb3DException for a file that is not a readable GLB.
    explicit GlbReader(const QByteArray& bytes);
    ~GlbReader();
    GlbReader(const GlbReader&) = delete;
    GlbReader& operator=(const GlbReader&) = delete;

    size_t nodeCount() const;
    std::string nodeName(size_t node) const;
    std::optional<size_t> nodeMesh(size_t node) const;
    // The triangle primitives of one mesh with its positions and normals placed by `matrix`.
    std::vector<Mesh3D> meshPrimitives(size_t mesh, const glm::dmat4& matrix) const;
    // The scene walk: every mesh reached from the roots, placed, with materials and bounds.
    Scene3D scene() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// Loads a whole model. Throws Glb3DException with the reason.
ScenePtr loadGlbScene(const QByteArray& bytes);

}  // namespace vd
