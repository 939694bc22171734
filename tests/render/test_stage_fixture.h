// The scene the render tests draw: the generated rounded box loaded through gltfio, standing on a
// floor of our own compiled material, lit by a sun and by image-based lighting from the generated
// sky, which also shows behind it.
#pragma once

#include <utils/Entity.h>

#include <memory>

namespace filament {
class IndexBuffer;
class IndirectLight;
class Material;
class MaterialInstance;
class Skybox;
class Texture;
class VertexBuffer;
}  // namespace filament

namespace gltfio {
class AssetLoader;
class FilamentAsset;
class MaterialProvider;
class ResourceLoader;
}  // namespace gltfio

namespace vd::test {

class OffscreenRenderer;

class TestStage {
  public:
    // Throws std::runtime_error when a generated file is missing or does not load.
    explicit TestStage(OffscreenRenderer& renderer);
    ~TestStage();
    TestStage(const TestStage&) = delete;
    TestStage& operator=(const TestStage&) = delete;

  private:
    void loadModel();
    void loadLighting();
    void addFloor();
    void addSun();
    void aimCamera();

    OffscreenRenderer& renderer_;
    gltfio::MaterialProvider* gltfMaterials_ = nullptr;
    gltfio::AssetLoader* assetLoader_ = nullptr;
    std::unique_ptr<gltfio::ResourceLoader> resourceLoader_;
    gltfio::FilamentAsset* model_ = nullptr;
    filament::Texture* reflections_ = nullptr;
    filament::Texture* skyTexture_ = nullptr;
    filament::IndirectLight* indirectLight_ = nullptr;
    filament::Skybox* skybox_ = nullptr;
    filament::Material* floorMaterial_ = nullptr;
    filament::MaterialInstance* floorPaint_ = nullptr;
    filament::VertexBuffer* floorVertices_ = nullptr;
    filament::IndexBuffer* floorIndices_ = nullptr;
    utils::Entity floor_;
    utils::Entity sun_;
};

}  // namespace vd::test
