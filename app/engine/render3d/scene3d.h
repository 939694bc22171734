// A loaded 3D model as the CPU renderer draws it: flat triangle meshes already placed by the
// node hierarchy, their materials and the model's box. Immutable once made and shared between
// the scenes derived from it and the render lanes.
#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

// Premultiplied RGBA, four bytes a pixel, rows top to bottom, tightly packed.
struct TexturePixels {
    std::vector<uint8_t> rgba{};
    int width = 0;
    int height = 0;
    // Unique per decoded picture in this process; a new decode gives a new serial.
    uint64_t serial = 0;

    // The texel under (u, v) in 0 … 1 (clamped), red, green and blue 0 … 255.
    void sampleRgb(int out[3], double u, double v) const;
    void sampleRgbBilinear(int out[3], double u, double v) const;

    static std::shared_ptr<const TexturePixels> fromImage(const QImage& image);
};

using TexturePtr = std::shared_ptr<const TexturePixels>;

struct Mesh3D {
    std::vector<float> positions{};  // x, y, z per vertex, model space
    std::vector<float> normals{};    // unit; empty without normals
    std::vector<float> uvs{};        // u, v per vertex; empty without texture coordinates
    std::vector<uint32_t> indices{}; // three per triangle, each below the vertex count
    int materialIndex = 0;

    size_t vertexCount() const { return positions.size() / 3; }
};

using MeshPtr = std::shared_ptr<const Mesh3D>;

struct Material3D {
    std::string name = "material";
    TexturePtr pixels{};  // the base-colour picture, or none
    uint32_t argb = 0xFFFFFFFF;
    double metallic = 0;
    double roughness = 0.8;
};

struct Scene3D {
    std::vector<MeshPtr> meshes{};
    std::vector<Material3D> materials{};
    std::array<double, 3> boundsMin{0, 0, 0};
    std::array<double, 3> boundsMax{0, 0, 0};
    // Unique per scene object made in this process (loaded or derived): what caches key on.
    uint64_t serial = 0;

    std::array<double, 3> center() const;
    // Half the box's diagonal; 0 for a model without extent.
    double boundingRadius() const;
    // The first material whose lower-cased name names a screen, or none.
    std::optional<int> guessScreenMaterialIndex() const;
};

using ScenePtr = std::shared_ptr<const Scene3D>;

// A fresh serial for a scene or a texture.
uint64_t nextRender3dSerial();

}  // namespace vd
