// GLB models from opened projects: the loader must refuse damaged files with its own exception,
// and every scene it accepts must hold indices inside its vertices and a material for each mesh.
#include "engine/render3d/glb_loader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const vd::ScenePtr scene =
            vd::loadGlbScene(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        if (scene->meshes.empty() || scene->materials.empty()) __builtin_trap();
        for (const vd::MeshPtr& mesh : scene->meshes) {
            if (mesh->materialIndex < 0 || static_cast<size_t>(mesh->materialIndex) >= scene->materials.size())
                __builtin_trap();
            for (uint32_t index : mesh->indices)
                if (index >= mesh->vertexCount()) __builtin_trap();
        }
    } catch (const vd::Glb3DException&) {
    }
    return 0;
}
