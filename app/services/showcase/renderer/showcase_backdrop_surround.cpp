/*
 * Builds a sphere mesh on the CPU, hands it to Filament as one renderable, and keeps that
 * renderable centred on the camera. The constructor uploads the mesh and creates the entity but
 * adds it to no scene; show does that and remembers the scene, which the destructor needs to take
 * the entity out again. The object owns its buffers and entity, while the engine and the material
 * are borrowed and must outlive it.
 */
#include "services/showcase/renderer/showcase_backdrop_surround.h"

#include <filament/Box.h>
#include <filament/Engine.h>
#include <filament/IndexBuffer.h>
#include <filament/MaterialInstance.h>
#include <filament/RenderableManager.h>
#include <filament/Scene.h>
#include <filament/TransformManager.h>
#include <filament/VertexBuffer.h>
#include <math/mat4.h>
#include <utils/EntityManager.h>

#include <cmath>
#include <numbers>

namespace vd {
namespace {

// Gives 8 rings of 16 quads: 9 x 17 = 153 vertices and 8 x 16 x 6 = 768 indices, well within
// 16-bit indices.
constexpr int kBands = 16;

// Filament calls this when it has finished with the data. The user pointer is the vector itself,
// so T must be the element type it was allocated with.
template <typename T>
void freeVector(void*, size_t, void* user) {
    delete static_cast<std::vector<T>*>(user);
}

}  // namespace

// Runs from the top pole to the bottom one. Half as many rings as bands gives the same angle step
// both ways, 22.5 degrees for 16 bands. bands must be at least 2, because rings is a divisor.
ShowcaseSurroundMesh showcaseSurroundMesh(double radius, int bands) {
    ShowcaseSurroundMesh mesh;
    const int rings = bands / 2;
    for (int ring = 0; ring <= rings; ++ring) {
        const double polar = std::numbers::pi * ring / rings;
        // The last column repeats the position of the first to close the seam, which is why a row
        // holds bands + 1 vertices.
        for (int band = 0; band <= bands; ++band) {
            const double around = 2 * std::numbers::pi * band / bands;
            mesh.positions.push_back(static_cast<float>(radius * std::sin(polar) * std::cos(around)));
            mesh.positions.push_back(static_cast<float>(radius * std::cos(polar)));
            mesh.positions.push_back(static_cast<float>(radius * std::sin(polar) * std::sin(around)));
            mesh.tangents.insert(mesh.tangents.end(), {0.0f, 0.0f, 0.0f, 1.0f});
        }
    }
    const auto row = static_cast<uint16_t>(bands + 1);
    for (int ring = 0; ring < rings; ++ring)
        for (int band = 0; band < bands; ++band) {
            // The four corners of a quad, with c and d one row below a and b. For 16 bands the
            // first quad is 0, 1, 17, 18 and gives triangles 0, 17, 1 and 1, 17, 18. At the poles
            // two corners coincide, so one of the two triangles has no area.
            const auto a = static_cast<uint16_t>(ring * row + band);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + row);
            const auto d = static_cast<uint16_t>(c + 1);
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
        }
    return mesh;
}

ShowcaseBackdropSurround::ShowcaseBackdropSurround(filament::Engine& engine, filament::MaterialInstance& material)
    : _engine(engine) {
    ShowcaseSurroundMesh mesh = showcaseSurroundMesh(kShowcaseSurroundRadiusM, kBands);
    // Both counts are taken before the vectors are moved away below, which leaves them empty.
    const auto vertexCount = static_cast<uint32_t>(mesh.positions.size() / 3);
    const auto indexCount = static_cast<uint32_t>(mesh.indices.size());
    _vertices = filament::VertexBuffer::Builder()
                    .vertexCount(vertexCount)
                    .bufferCount(2)
                    .attribute(filament::VertexAttribute::POSITION, 0, filament::VertexBuffer::AttributeType::FLOAT3)
                    .attribute(filament::VertexAttribute::TANGENTS, 1, filament::VertexBuffer::AttributeType::FLOAT4)
                    .build(engine);
    int slot = 0;
    // The order matters: positions go to buffer 0 and tangents to buffer 1, as the attributes
    // above declare.
    for (std::vector<float>* values : {&mesh.positions, &mesh.tangents}) {
        // Filament may read the data after this constructor has returned, so it lives on the heap
        // until freeVector deletes it.
        auto* owned = new std::vector<float>(std::move(*values));
        _vertices->setBufferAt(engine, static_cast<uint8_t>(slot++),
                               filament::VertexBuffer::BufferDescriptor(owned->data(), owned->size() * sizeof(float),
                                                                        freeVector<float>, owned));
    }
    _indices = filament::IndexBuffer::Builder()
                   .indexCount(indexCount)
                   .bufferType(filament::IndexBuffer::IndexType::USHORT)
                   .build(engine);
    auto* indices = new std::vector<uint16_t>(std::move(mesh.indices));
    _indices->setBuffer(engine,
                        filament::IndexBuffer::BufferDescriptor(indices->data(), indices->size() * sizeof(uint16_t),
                                                                freeVector<uint16_t>, indices));
    _entity = utils::EntityManager::get().create();
    const auto r = static_cast<float>(kShowcaseSurroundRadiusM);
    filament::RenderableManager::Builder(1)
        .boundingBox({{-r, -r, -r}, {r, r, r}})
        .material(0, &material)
        .geometry(0, filament::RenderableManager::PrimitiveType::TRIANGLES, _vertices, _indices)
        .culling(false)
        .castShadows(false)
        .receiveShadows(false)
        .build(engine, _entity);
    // follow needs this transform component to move the sphere.
    engine.getTransformManager().create(_entity);
}

// The renderable goes before the buffers it draws from. The material instance is not destroyed,
// since it belongs to the caller.
ShowcaseBackdropSurround::~ShowcaseBackdropSurround() {
    if (_scene) _scene->remove(_entity);
    _engine.getTransformManager().destroy(_entity);
    _engine.destroy(_entity);
    utils::EntityManager::get().destroy(_entity);
    _engine.destroy(_vertices);
    _engine.destroy(_indices);
}

// Repeated calls with the same flag do nothing. Hiding uses the remembered scene and not the
// argument.
void ShowcaseBackdropSurround::show(filament::Scene& scene, bool shown) {
    if (shown && !_scene) {
        scene.addEntity(_entity);
        _scene = &scene;
    } else if (!shown && _scene) {
        _scene->remove(_entity);
        _scene = nullptr;
    }
}

// Touches only the transform, so it also works while the sphere is out of the scene.
void ShowcaseBackdropSurround::follow(const glm::dvec3& eye) {
    filament::TransformManager& transforms = _engine.getTransformManager();
    transforms.setTransform(transforms.getInstance(_entity),
                            filament::math::mat4f::translation(filament::math::float3{
                                static_cast<float>(eye.x), static_cast<float>(eye.y), static_cast<float>(eye.z)}));
}

}  // namespace vd
