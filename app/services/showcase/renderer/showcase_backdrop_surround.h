// The backdrop where the cyclorama ends: a sphere about the camera, just inside the far plane and
// so behind everything else, drawn with the cyclorama's own material instance. Wherever the
// cyclorama does not reach (past its sides, above its wall, behind the camera) the frame shows the
// same colour or picture in the same shade, so the backdrop reads as one surface at any camera.
#pragma once

#include <utils/Entity.h>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace filament {
class Engine;
class IndexBuffer;
class MaterialInstance;
class Scene;
class VertexBuffer;
}  // namespace filament

namespace vd {

// The sphere's radius: inside the far plane by a tenth of it, with room for its flat facets.
inline constexpr double kShowcaseSurroundRadiusM = 45.0;

struct ShowcaseSurroundMesh {
    std::vector<float> positions;  // x, y, z per vertex, about the origin
    std::vector<float> tangents;   // one tangent frame per vertex as a quaternion: the material sets its own normal
    std::vector<uint16_t> indices;
};

// A sphere of the given radius in latitude and longitude bands.
ShowcaseSurroundMesh showcaseSurroundMesh(double radius, int bands);

class ShowcaseBackdropSurround {
  public:
    // Draws with `material`, which must outlive this object.
    ShowcaseBackdropSurround(filament::Engine& engine, filament::MaterialInstance& material);
    ~ShowcaseBackdropSurround();
    ShowcaseBackdropSurround(const ShowcaseBackdropSurround&) = delete;
    ShowcaseBackdropSurround& operator=(const ShowcaseBackdropSurround&) = delete;

    // Puts the sphere in `scene`, or takes it out.
    void show(filament::Scene& scene, bool shown);
    // Centres the sphere on the camera.
    void follow(const glm::dvec3& eye);
    bool inScene() const { return _scene != nullptr; }
    utils::Entity entity() const { return _entity; }

  private:
    filament::Engine& _engine;
    filament::VertexBuffer* _vertices = nullptr;
    filament::IndexBuffer* _indices = nullptr;
    utils::Entity _entity;
    filament::Scene* _scene = nullptr;
};

}  // namespace vd
