/*
 * Builds the part of the effect key that changes when a material's inputs arrive, from the state
 * of the caches and programs at the time of the call. A lit texture still waiting for its normal
 * map gives a tag of the form "|t=1f|n=pending|ts=1".
 */
#include "engine/effects/material/material_tags.h"

#include "layers/materials/layer_material.h"
#include "engine/filters/programs/texture_lighting_shader.h"
#include "engine/image/textures/frost_noise_texture.h"
#include "engine/image/textures/material_texture_cache.h"

#include <cstdio>

namespace vd {
namespace {

std::string pictureTag(char letter, const std::string& key) {
    const MaterialTextureCache::Texture texture = MaterialTextureCache::instance().get(key);
    std::string tag = std::string("|") + letter + "=";
    if (!texture) return tag + "pending";
    // A 64-bit key takes at most 16 hex digits, plus the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(texture->cacheKey()));
    return tag + hex;
}

std::string textureTags(const TextureMaterial& texture) {
    std::string tags = pictureTag('t', texture.textureAssetPath);
    // Optional maps are tagged only when the material names them; the letter keeps the same
    // picture in two roles apart.
    if (texture.normalPath) tags += pictureTag('n', *texture.normalPath);
    if (texture.armPath) tags += pictureTag('a', *texture.armPath);
    return tags + (TextureLightingShader::instance().isReady() ? "|ts=1" : "|ts=0");
}

}  // namespace

std::string materialTags(const LayerMaterial& material) {
    if (const auto* texture = material.get<TextureMaterial>()) return textureTags(*texture);
    // Glass without frost and grain falls through to the empty tag, so its key does not change
    // when the noise is made.
    if (const auto* glass = material.get<GlassMaterial>(); glass && (glass->frost > 0 || glass->grain > 0))
        return FrostNoiseTexture::instance().image() ? "|n=1" : "|n=0";
    return {};
}

}  // namespace vd
