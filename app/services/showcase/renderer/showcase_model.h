// A glTF binary model loaded into the viewer's scene through gltfio, removed and destroyed with
// this object.
#pragma once

#include <QByteArray>

#include <utils/Entity.h>

#include "services/showcase/renderer/showcase_glb_triangles.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace filament {
class Engine;
class Scene;
}  // namespace filament

namespace gltfio {
class AssetLoader;
class FilamentAsset;
class MaterialProvider;
}  // namespace gltfio

namespace vd {

// The loaders every model of one engine shares.
class ShowcaseModelLoader {
  public:
    explicit ShowcaseModelLoader(filament::Engine& engine);
    ~ShowcaseModelLoader();
    ShowcaseModelLoader(const ShowcaseModelLoader&) = delete;
    ShowcaseModelLoader& operator=(const ShowcaseModelLoader&) = delete;

    filament::Engine& engine() { return _engine; }
    gltfio::AssetLoader& assets() { return *_assets; }

  private:
    filament::Engine& _engine;
    gltfio::MaterialProvider* _materials = nullptr;
    gltfio::AssetLoader* _assets = nullptr;
};

class ShowcaseModel {
  public:
    // Throws std::runtime_error when the bytes are not a model gltfio can load. The model is
    // not in a scene until addTo.
    ShowcaseModel(ShowcaseModelLoader& loader, const QByteArray& bytes);
    ~ShowcaseModel();
    ShowcaseModel(const ShowcaseModel&) = delete;
    ShowcaseModel& operator=(const ShowcaseModel&) = delete;

    void addTo(filament::Scene& scene);
    // Out of the scene it was added to; addTo puts it back.
    void removeFromScene();
    bool inScene() const { return _scene != nullptr; }
    utils::Entity root() const;
    // Every entity of the model.
    std::vector<utils::Entity> entities() const;
    // Entities whose node has this name.
    std::vector<utils::Entity> named(const std::string& name) const;
    // The first entity with this name, or none.
    std::optional<utils::Entity> first(const std::string& name) const;
    // The model's triangles by node, for picking; empty when its meshes could not be read.
    const std::vector<ShowcaseNodeTriangles>& triangles() const { return _triangles; }

  private:
    ShowcaseModelLoader& _loader;
    gltfio::FilamentAsset* _asset = nullptr;
    filament::Scene* _scene = nullptr;
    std::vector<ShowcaseNodeTriangles> _triangles{};
};

}  // namespace vd
