// The backdrop fill where the cyclorama ends. The fill (a photo or gradient cut to the frame's
// aspect) is laid over the frame, on the cyclorama and on this sphere about the camera, just
// inside the far plane and so behind everything else: wherever the cyclorama does not reach (past
// its sides, above its wall, behind the camera) the frame still shows the fill and never the
// plain background colour, at any camera.
#pragma once

#include <QString>

#include <utils/Entity.h>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace filament {
class Engine;
class IndexBuffer;
class Material;
class MaterialInstance;
class Scene;
class Texture;
class VertexBuffer;
}  // namespace filament

namespace vd {

// The sphere's radius: inside the far plane by a tenth of it, with room for its flat facets.
inline constexpr double kShowcaseSurroundRadiusM = 45.0;

struct ShowcaseSurroundMesh {
    std::vector<float> positions;  // x, y, z per vertex, about the origin
    std::vector<uint16_t> indices;
};

// A sphere of the given radius in latitude and longitude bands.
ShowcaseSurroundMesh showcaseSurroundMesh(double radius, int bands);

class ShowcaseBackdropSurround {
  public:
    // Throws std::runtime_error when the compiled material is missing or refused.
    ShowcaseBackdropSurround(filament::Engine& engine, const QString& materialPath, filament::Texture* placeholder);
    ~ShowcaseBackdropSurround();
    ShowcaseBackdropSurround(const ShowcaseBackdropSurround&) = delete;
    ShowcaseBackdropSurround& operator=(const ShowcaseBackdropSurround&) = delete;

    // Shows `fill` in `scene`; a null fill takes the sphere out of the scene.
    void show(filament::Scene& scene, filament::Texture* fill);
    // Centres the sphere on the camera.
    void follow(const glm::dvec3& eye);
    bool inScene() const { return _scene != nullptr; }
    utils::Entity entity() const { return _entity; }

  private:
    filament::Engine& _engine;
    filament::Texture* _placeholder;
    filament::Material* _material = nullptr;
    filament::MaterialInstance* _instance = nullptr;
    filament::VertexBuffer* _vertices = nullptr;
    filament::IndexBuffer* _indices = nullptr;
    utils::Entity _entity;
    filament::Scene* _scene = nullptr;
};

}  // namespace vd
