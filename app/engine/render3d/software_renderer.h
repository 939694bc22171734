// The depth-buffered CPU rasteriser of device layers: a scene seen by an orbit camera, lit by an
// environment (ambient harmonics, a Fresnel-weighted reflection, one key light with Blinn-Phong),
// into 8-bit RGBA rows. One call draws a band of rows, so lanes can share a frame.
#pragma once

#include "engine/render3d/camera3d.h"
#include "engine/render3d/environment_map.h"
#include "engine/render3d/scene3d.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vd {

struct RenderMaterial {
    double metallic = 0;
    double roughness = 0.8;
    double r = 1, g = 1, b = 1;
    TexturePtr texture{};
};

// A scene as the lanes hold it: the meshes shared with the scene, its materials flattened.
struct RenderScene {
    std::vector<MeshPtr> meshes{};
    std::vector<RenderMaterial> materials{};
    std::array<double, 3> boundsMin{0, 0, 0};
    std::array<double, 3> boundsMax{0, 0, 0};

    static RenderScene fromScene(const Scene3D& scene);
    double boundingRadius() const;
};

struct RasterRequest {
    Camera3D camera{};
    bool flatShade = false;
    int width = 0;
    int height = 0;
    std::optional<int> screenMaterialIndex{};
    TexturePtr screen{};
    int rowStart = 0;
    int rowEnd = -1;  // −1: the height
};

// (rowEnd − rowStart) rows of width pixels; uncovered pixels are (0, 0, 0, 0), covered ones
// opaque. Throws std::out_of_range for a mesh whose index runs past its vertices.
std::vector<uint8_t> rasterize(const RasterRequest& request, const RenderScene& scene, EnvironmentMap& environment);

// Planar texture coordinates across the mean normal of a screen mesh; top of the screen v = 0.
std::vector<float> computeScreenUVs(const std::vector<float>& positions, const std::vector<float>& normals);

}  // namespace vd
