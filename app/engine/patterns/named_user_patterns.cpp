/*
 * Walks the layers deeply and puts into one set the texture names that isUserPatternRef accepts.
 * The set is only added to, so a caller can gather from several layer lists in turn, and a
 * reference named twice is held once. Names of ordinary patterns are dropped on the way.
 */
#include "engine/patterns/named_user_patterns.h"

#include "engine/patterns/pattern_ref.h"
#include "layers/document/layer_tree.h"

namespace vd {
namespace {

void addIfUserPattern(const std::string& key, std::set<std::string>& refs) {
    if (isUserPatternRef(key)) refs.insert(key);
}

void addNamedBy(const EditorLayer& layer, std::set<std::string>& refs) {
    for (const LayerEffect& effect : layer.effects())
        if (const auto* bevel = effect.get<BevelEmbossEffect>(); bevel != nullptr && bevel->texture)
            addIfUserPattern(bevel->texture->pattern, refs);
    const std::optional<LayerMaterial>& material = layer.common().material;
    const TextureMaterial* texture = material ? material->get<TextureMaterial>() : nullptr;
    // The bevels were handled above, so a layer without a texture material can still have added
    // references.
    if (texture == nullptr) return;
    addIfUserPattern(texture->textureAssetPath, refs);
    if (texture->normalPath) addIfUserPattern(*texture->normalPath, refs);
    if (texture->armPath) addIfUserPattern(*texture->armPath, refs);
}

}  // namespace

void addUserPatternsNamedBy(const std::vector<LayerPtr>& layers, std::set<std::string>& refs) {
    for (const LayerWalkRecord& record : walkLayersDeep(layers)) addNamedBy(*record.layer, refs);
}

}  // namespace vd
