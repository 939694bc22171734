/*
 * Hands out one shared mesh per layer, silhouette, anchor layout, size and subdivision count,
 * building it at the first request and finding it by a text key afterwards. The layer id and a bar
 * open each key, so a layer's meshes can be dropped by prefix.
 */
#include "engine/puppet/puppet_mesh_cache.h"

#include "layers/base/editor_layer.h"
#include "engine/puppet/puppet_anchors.h"

#include <algorithm>
#include <cstdio>

namespace vd {
namespace {

std::string threeDecimals(double value) {
    char text[64];
    // Sizes that agree to three decimals share a mesh: 100.0001 and 100.0004 both read 100.000.
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

}  // namespace

PuppetMeshCache& PuppetMeshCache::instance() {
    static PuppetMeshCache cache;
    return cache;
}

int PuppetMeshCache::subdivisionsFor(const EditorLayer& layer, const PuppetSpec& spec) {
    const int base = spec.density == PuppetDensity::fewer ? 16 : spec.density == PuppetDensity::normal ? 32 : 64;
    const WarpSpec* warp = layer.warp();
    // Only the base of 16 is raised; 32 and 64 are already above 24.
    return warp && !warp->isIdentity() ? std::max(base, 24) : base;
}

PuppetMeshPtr PuppetMeshCache::meshFor(const EditorLayer& layer) { return meshForSpec(layer, layer.puppet()); }

PuppetMeshPtr PuppetMeshCache::meshForSpec(const EditorLayer& layer, const PuppetSpec* spec) {
    const QRectF bounds = layer.bounds();
    if (!spec || !spec->hasSilhouette() || !(bounds.width() > 0) || !(bounds.height() > 0)) return nullptr;
    const int subdivisions = subdivisionsFor(layer, *spec);
    // The size of the bounds enters the key, their position does not.
    const std::string key = layer.id() + "|" + spec->meshSignature() + "|" + puppetAnchorSignature(*spec) + "|" +
                            threeDecimals(bounds.width()) + "x" + threeDecimals(bounds.height()) + "|" +
                            std::to_string(subdivisions);
    // A held null mesh is a hit as well, so a failed build is not tried again.
    if (const PuppetMeshPtr* held = _meshes.find(key)) return *held;
    std::optional<PuppetMesh> built =
        buildPuppetMesh(bounds, spec->contoursIn(bounds), puppetAnchorRestPoints(*spec, bounds), subdivisions);
    PuppetMeshPtr mesh = built ? std::make_shared<const PuppetMesh>(std::move(*built)) : nullptr;
    return _meshes.insert(key, std::move(mesh));
}

// The bar keeps layer "a1" from also dropping the meshes of "a12".
void PuppetMeshCache::invalidateLayer(const std::string& layerId) { _meshes.eraseKeysStartingWith(layerId + "|"); }

void PuppetMeshCache::clear() { _meshes.clear(); }

}  // namespace vd
