#include "services/puppet/puppet_mesh_cache.h"

#include "layers/base/editor_layer.h"
#include "services/puppet/puppet_anchors.h"

#include <algorithm>
#include <cstdio>

namespace vd {
namespace {

std::string threeDecimals(double value) {
    char text[64];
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
    if (const auto it = _index.find(key); it != _index.end()) {
        _entries.splice(_entries.end(), _entries, it->second);
        return it->second->mesh;
    }
    std::optional<PuppetMesh> built =
        buildPuppetMesh(bounds, spec->contoursIn(bounds), puppetAnchorRestPoints(*spec, bounds), subdivisions);
    PuppetMeshPtr mesh = built ? std::make_shared<const PuppetMesh>(std::move(*built)) : nullptr;
    _entries.push_back(Entry{key, mesh});
    _index[key] = std::prev(_entries.end());
    while (_entries.size() > kCapacity) {
        _index.erase(_entries.front().key);
        _entries.pop_front();
    }
    return mesh;
}

void PuppetMeshCache::invalidateLayer(const std::string& layerId) {
    const std::string prefix = layerId + "|";
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (!it->key.starts_with(prefix)) {
            ++it;
            continue;
        }
        _index.erase(it->key);
        it = _entries.erase(it);
    }
}

void PuppetMeshCache::clear() {
    _entries.clear();
    _index.clear();
}

}  // namespace vd
