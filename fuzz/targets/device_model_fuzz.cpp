// A device model as the program takes it from its data folder: the kept copy is answered only while
// it holds the digest its name carries, and its bytes pass the check in front of gltfio before the
// loader sees them. Every model the check accepts is then loaded by gltfio itself, on an engine
// that draws nothing, so a model the check wrongly lets through crashes here. Seeds:
// fuzz/device_model_seeds.py.
#include "engine/render3d/glb_gpu_check.h"
#include "engine/render3d/glb_loader.h"
#include "services/showcase/asset_store/showcase_kept_copy.h"
#include "services/storage/sha256_digest.h"

#include <filament/Engine.h>
#include <gltfio/AssetLoader.h>
#include <gltfio/FilamentAsset.h>
#include <gltfio/MaterialProvider.h>
#include <gltfio/ResourceLoader.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

// Filament's driver thread reads stack frames of calls that have returned, which the sanitizer
// would report as errors of this program's.
extern "C" const char* __asan_default_options() {
    return "detect_stack_use_after_return=0";
}

namespace {

namespace fs = std::filesystem;

struct GpuLoader {
    filament::Engine* engine = filament::Engine::create(filament::Engine::Backend::NOOP);
    gltfio::MaterialProvider* materials = gltfio::createUbershaderLoader(engine);
    gltfio::AssetLoader* assets = gltfio::AssetLoader::create({engine, materials, nullptr});
};

// Made once and kept to the end of the process, as the renderer keeps its loaders.
GpuLoader& gpuLoader() {
    static GpuLoader* loader = new GpuLoader;
    return *loader;
}

// A folder of the run's own, gone when the run ends.
const fs::path& keptFolder() {
    static char name[] = "/tmp/device_model_fuzz-XXXXXX";
    static const fs::path folder = [] {
        if (!::mkdtemp(name)) std::abort();
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(name, ignored);
        });
        return fs::path(name);
    }();
    return folder;
}

void keep(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What the store does with a copy before any of its bytes is read as a model: under the name of its
// own digest it is answered; against another digest it is discarded, and gone.
void checkTheKeptCopy(std::string_view bytes) {
    vd::Sha256Digest sha;
    sha.update(bytes);
    const std::string digest = sha.finishHex();
    const auto size = static_cast<std::int64_t>(bytes.size());
    const std::string own = "phone_island-" + digest.substr(0, 12) + ".glb";
    const std::optional<std::string> named = vd::showcaseNamedDigest(own, "phone_island", "glb");
    const fs::path file = keptFolder() / own;
    keep(file, bytes);
    if (!named || vd::checkShowcaseKeptCopy(file, size, *named) != vd::ShowcaseKeptCopy::sound) __builtin_trap();
    const std::string other = digest.starts_with('0') ? "ffffffffffff" : "000000000000";
    if (vd::checkShowcaseKeptCopy(file, size, other) != vd::ShowcaseKeptCopy::discarded || fs::exists(file))
        __builtin_trap();
}

void loadOnTheGpuLoader(const QByteArray& model) {
    GpuLoader& loader = gpuLoader();
    gltfio::FilamentAsset* asset =
        loader.assets->createAssetFromBinary(reinterpret_cast<const uint8_t*>(model.constData()),
                                             static_cast<uint32_t>(model.size()));
    if (!asset) return;
    {
        gltfio::ResourceLoader resources({loader.engine, nullptr, true, false});
        resources.loadResources(asset);
    }
    asset->releaseSourceData();
    loader.assets->destroyAsset(asset);
    loader.engine->flushAndWait();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkTheKeptCopy(bytes);
    const QByteArray model(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        vd::checkGlbForGpuLoader(model);
    } catch (const vd::Glb3DException&) {
        return 0;
    }
    loadOnTheGpuLoader(model);
    return 0;
}
