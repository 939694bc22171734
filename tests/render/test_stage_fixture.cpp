#include "test_stage_fixture.h"

#include "offscreen_renderer_fixture.h"
#include "support/test_paths.h"

#include <filament/Camera.h>
#include <filament/Color.h>
#include <filament/Engine.h>
#include <filament/IndexBuffer.h>
#include <filament/IndirectLight.h>
#include <filament/LightManager.h>
#include <filament/Material.h>
#include <filament/MaterialInstance.h>
#include <filament/RenderableManager.h>
#include <filament/Scene.h>
#include <filament/Skybox.h>
#include <filament/Texture.h>
#include <filament/VertexBuffer.h>
#include <filament/View.h>
#include <filament/Viewport.h>
#include <geometry/SurfaceOrientation.h>
#include <gltfio/AssetLoader.h>
#include <gltfio/MaterialProvider.h>
#include <gltfio/ResourceLoader.h>
#include <image/KtxBundle.h>
#include <image/KtxUtility.h>
#include <utils/EntityManager.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace vd::test {
namespace {

using filament::math::float3;
using filament::math::quatf;

std::string fixtureDir() {
    return buildPath(VD_RENDER_FIXTURE_DIR).toStdString();
}

constexpr float kFloorY = -0.5f;  // the box's half height: it stands on the floor
constexpr float kFloorHalfSize = 4.0f;
constexpr float kSunIlluminance = 100000.0f;
constexpr float kSkyIntensity = 30000.0f;

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("render: missing " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Hands a copy of the data to the engine, which frees it once uploaded.
template <typename T>
filament::backend::BufferDescriptor uploadCopy(std::vector<T> data) {
    auto* owned = new std::vector<T>(std::move(data));
    return {owned->data(), owned->size() * sizeof(T),
            [](void*, size_t, void* user) { delete static_cast<std::vector<T>*>(user); }, owned};
}

filament::Texture* loadKtx(filament::Engine& engine, const std::string& path, float3* harmonics) {
    const std::vector<uint8_t> bytes = readFile(path);
    auto* bundle = new image::KtxBundle(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (harmonics && !bundle->getSphericalHarmonics(harmonics)) {
        delete bundle;
        throw std::runtime_error("render: no irradiance harmonics in " + path);
    }
    return image::ktx::createTexture(&engine, bundle, false);  // frees the bundle after upload
}

}  // namespace

TestStage::TestStage(OffscreenRenderer& renderer) : renderer_(renderer) {
    loadModel();
    loadLighting();
    addFloor();
    addSun();
    aimCamera();
}

TestStage::~TestStage() {
    filament::Engine& engine = renderer_.engine();
    filament::Scene& scene = renderer_.scene();
    scene.removeEntities(model_->getEntities(), model_->getEntityCount());
    scene.remove(floor_);
    scene.remove(sun_);
    scene.setIndirectLight(nullptr);
    scene.setSkybox(nullptr);
    assetLoader_->destroyAsset(model_);
    resourceLoader_.reset();
    gltfMaterials_->destroyMaterials();
    delete gltfMaterials_;
    gltfio::AssetLoader::destroy(&assetLoader_);
    engine.destroy(floor_);
    engine.destroy(sun_);
    utils::EntityManager::get().destroy(floor_);
    utils::EntityManager::get().destroy(sun_);
    engine.destroy(floorIndices_);
    engine.destroy(floorVertices_);
    engine.destroy(floorPaint_);
    engine.destroy(floorMaterial_);
    engine.destroy(indirectLight_);
    engine.destroy(skybox_);
    engine.destroy(reflections_);
    engine.destroy(skyTexture_);
}

void TestStage::loadModel() {
    filament::Engine& engine = renderer_.engine();
    gltfMaterials_ = gltfio::createUbershaderLoader(&engine);
    assetLoader_ = gltfio::AssetLoader::create({&engine, gltfMaterials_, nullptr});
    const std::vector<uint8_t> glb = readFile(fixtureDir() + "/rounded_box.glb");
    model_ = assetLoader_->createAssetFromBinary(glb.data(), static_cast<uint32_t>(glb.size()));
    if (!model_) throw std::runtime_error("render: the model did not load");
    resourceLoader_ =
        std::make_unique<gltfio::ResourceLoader>(gltfio::ResourceConfiguration{&engine, nullptr, true, false});
    if (!resourceLoader_->loadResources(model_)) throw std::runtime_error("render: the model's buffers did not load");
    model_->releaseSourceData();
    auto& renderables = engine.getRenderableManager();
    for (size_t i = 0; i < model_->getEntityCount(); ++i) {
        const auto instance = renderables.getInstance(model_->getEntities()[i]);
        if (instance) renderables.setCastShadows(instance, true);
    }
    renderer_.scene().addEntities(model_->getEntities(), model_->getEntityCount());
}

void TestStage::loadLighting() {
    filament::Engine& engine = renderer_.engine();
    float3 harmonics[9];
    reflections_ = loadKtx(engine, fixtureDir() + "/sky/sky_ibl.ktx", harmonics);
    skyTexture_ = loadKtx(engine, fixtureDir() + "/sky/sky_skybox.ktx", nullptr);
    indirectLight_ = filament::IndirectLight::Builder()
                         .reflections(reflections_)
                         .irradiance(3, harmonics)
                         .intensity(kSkyIntensity)
                         .build(engine);
    skybox_ = filament::Skybox::Builder().environment(skyTexture_).build(engine);
    renderer_.scene().setIndirectLight(indirectLight_);
    renderer_.scene().setSkybox(skybox_);
}

void TestStage::addFloor() {
    filament::Engine& engine = renderer_.engine();
    const std::vector<uint8_t> package = readFile(assetsDir().toStdString() + "/materials/lit_pbr.filamat");
    floorMaterial_ = filament::Material::Builder().package(package.data(), package.size()).build(engine);
    if (!floorMaterial_) throw std::runtime_error("render: the floor material did not load");
    floorPaint_ = floorMaterial_->createInstance();
    floorPaint_->setParameter("baseColor", filament::RgbType::sRGB, {0.62f, 0.64f, 0.66f});
    floorPaint_->setParameter("roughness", 0.8f);
    floorPaint_->setParameter("metallic", 0.0f);

    const float s = kFloorHalfSize;
    std::vector<float3> positions{{-s, kFloorY, -s}, {s, kFloorY, -s}, {s, kFloorY, s}, {-s, kFloorY, s}};
    const std::vector<float3> normals(4, float3{0, 1, 0});
    std::vector<quatf> tangents(4);
    auto* orientation =
        filament::geometry::SurfaceOrientation::Builder().vertexCount(4).normals(normals.data()).build();
    orientation->getQuats(tangents.data(), tangents.size());
    delete orientation;

    using Attribute = filament::VertexAttribute;
    using Type = filament::VertexBuffer::AttributeType;
    floorVertices_ = filament::VertexBuffer::Builder()
                         .vertexCount(4)
                         .bufferCount(2)
                         .attribute(Attribute::POSITION, 0, Type::FLOAT3)
                         .attribute(Attribute::TANGENTS, 1, Type::FLOAT4)
                         .build(engine);
    floorVertices_->setBufferAt(engine, 0, uploadCopy(std::move(positions)));
    floorVertices_->setBufferAt(engine, 1, uploadCopy(std::move(tangents)));
    floorIndices_ = filament::IndexBuffer::Builder()
                        .indexCount(6)
                        .bufferType(filament::IndexBuffer::IndexType::USHORT)
                        .build(engine);
    floorIndices_->setBuffer(engine, uploadCopy(std::vector<uint16_t>{0, 2, 1, 0, 3, 2}));

    floor_ = utils::EntityManager::get().create();
    filament::RenderableManager::Builder(1)
        .boundingBox({{0, kFloorY, 0}, {s, 0.01f, s}})
        .material(0, floorPaint_)
        .geometry(0, filament::RenderableManager::PrimitiveType::TRIANGLES, floorVertices_, floorIndices_, 0, 6)
        .receiveShadows(true)
        .castShadows(false)
        .build(engine, floor_);
    renderer_.scene().addEntity(floor_);
}

void TestStage::addSun() {
    sun_ = utils::EntityManager::get().create();
    filament::LightManager::Builder(filament::LightManager::Type::SUN)
        .color(filament::Color::toLinear<filament::ACCURATE>({0.98f, 0.92f, 0.89f}))
        .intensity(kSunIlluminance)
        .direction({0.5f, -1.0f, -0.7f})
        .sunAngularRadius(1.9f)
        .castShadows(true)
        .build(renderer_.engine(), sun_);
    renderer_.scene().addEntity(sun_);
}

void TestStage::aimCamera() {
    filament::Camera& camera = renderer_.camera();
    const filament::Viewport& viewport = renderer_.view().getViewport();
    camera.setProjection(40.0, double(viewport.width) / viewport.height, 0.1, 50.0, filament::Camera::Fov::VERTICAL);
    camera.lookAt({2.4f, 0.9f, 3.2f}, {0.0f, -0.05f, 0.0f}, {0.0f, 1.0f, 0.0f});
    camera.setExposure(16.0f, 1.0f / 125.0f, 100.0f);
}

}  // namespace vd::test
