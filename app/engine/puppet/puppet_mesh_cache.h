// The puppet meshes of layers, built once per silhouette, pin layout, size and density (a failed
// build is remembered too), least recently used first out. UI thread.
#pragma once

#include "engine/puppet/keyed_lru.h"
#include "engine/puppet/puppet_mesh.h"

#include <string>

namespace vd {

class EditorLayer;
struct PuppetSpec;

class PuppetMeshCache {
  public:
    static constexpr std::size_t kCapacity = 64;

    static PuppetMeshCache& instance();

    PuppetMeshPtr meshFor(const EditorLayer& layer);
    PuppetMeshPtr meshForSpec(const EditorLayer& layer, const PuppetSpec* spec);
    void invalidateLayer(const std::string& layerId);
    void clear();
    std::size_t size() const { return _meshes.size(); }

    // 16, 32 or 64 by density; at least 24 under an envelope warp that is not the identity.
    static int subdivisionsFor(const EditorLayer& layer, const PuppetSpec& spec);

  private:
    KeyedLru<PuppetMeshPtr> _meshes{kCapacity};
};

}  // namespace vd
