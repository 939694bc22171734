/*
 * Turns the bytes of a glTF binary into a gltfio asset and ties that asset's life to one object.
 * The bytes pass a structural check before gltfio parses them, then the GPU resources are loaded,
 * and the triangles for picking are read from the same bytes separately. Each model gives its
 * asset back through the loader it was built with, so the loader must outlive its models, and the
 * engine must outlive the loader.
 */
#include "services/showcase/renderer/showcase_model.h"

#include "engine/render3d/glb_gpu_check.h"
#include "engine/render3d/glb_loader.h"

#include <filament/Engine.h>
#include <filament/Scene.h>
#include <gltfio/AssetLoader.h>
#include <gltfio/FilamentAsset.h>
#include <gltfio/MaterialProvider.h>
#include <gltfio/ResourceLoader.h>

#include <limits>
#include <stdexcept>

namespace vd {

ShowcaseModelLoader::ShowcaseModelLoader(filament::Engine& engine) : _engine(engine) {
    _materials = gltfio::createUbershaderLoader(&engine);
    _assets = gltfio::AssetLoader::create({&engine, _materials, nullptr});
}

ShowcaseModelLoader::~ShowcaseModelLoader() {
    // Reverse order of creation: the asset loader was built on the material provider. Deleting the
    // provider does not destroy its materials, hence the explicit call first.
    gltfio::AssetLoader::destroy(&_assets);
    _materials->destroyMaterials();
    delete _materials;
}

ShowcaseModel::ShowcaseModel(ShowcaseModelLoader& loader, const QByteArray& bytes) : _loader(loader) {
    // gltfio takes a 32-bit length, so a larger size would be cut short by the cast below.
    if (bytes.isEmpty() || static_cast<uint64_t>(bytes.size()) > std::numeric_limits<uint32_t>::max())
        throw std::runtime_error("the model is empty or too large");
    // gltfio trusts every size, index and URI of the file: none of its bytes reach it unchecked.
    try {
        checkGlbForGpuLoader(bytes);
    } catch (const Glb3DException& refused) {
        throw std::runtime_error(std::string("the model could not be read - ") + refused.what());
    }
    _asset = loader.assets().createAssetFromBinary(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                   static_cast<uint32_t>(bytes.size()));
    if (!_asset) throw std::runtime_error("the model could not be read");
    gltfio::ResourceLoader resources({&loader.engine(), nullptr, true, false});
    if (!resources.loadResources(_asset)) {
        // A constructor that throws never runs its destructor, so the asset must be destroyed by
        // hand here.
        loader.assets().destroyAsset(_asset);
        throw std::runtime_error("the model's resources could not be loaded");
    }
    _asset->releaseSourceData();
    try {
        _triangles = readShowcaseGlbTriangles(bytes);
    } catch (const std::exception&) {
        // gltfio read it, so it draws; it just cannot be picked.
        _triangles.clear();
    }
}

ShowcaseModel::~ShowcaseModel() {
    // The entities leave the scene before they are destroyed; the scene must therefore still exist
    // if the model is in it.
    if (_scene) _scene->removeEntities(_asset->getEntities(), _asset->getEntityCount());
    _loader.assets().destroyAsset(_asset);
}

void ShowcaseModel::addTo(filament::Scene& scene) {
    scene.addEntities(_asset->getEntities(), _asset->getEntityCount());
    _scene = &scene;
}

void ShowcaseModel::removeFromScene() {
    if (!_scene) return;
    _scene->removeEntities(_asset->getEntities(), _asset->getEntityCount());
    _scene = nullptr;
}

std::optional<utils::Entity> ShowcaseModel::first(const std::string& name) const {
    utils::Entity entity;
    if (_asset->getEntitiesByName(name.c_str(), &entity, 1) == 0) return std::nullopt;
    return entity;
}

std::vector<utils::Entity> ShowcaseModel::entities() const {
    return {_asset->getEntities(), _asset->getEntities() + _asset->getEntityCount()};
}

utils::Entity ShowcaseModel::root() const {
    return _asset->getRoot();
}

std::vector<utils::Entity> ShowcaseModel::named(const std::string& name) const {
    // A null array with size 0 only asks for the number of matches; the second call then fills a
    // vector of exactly that size.
    std::vector<utils::Entity> entities(_asset->getEntitiesByName(name.c_str(), nullptr, 0));
    if (!entities.empty()) _asset->getEntitiesByName(name.c_str(), entities.data(), entities.size());
    return entities;
}

}  // namespace vd
