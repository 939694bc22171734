/*
 * Gives the four material kinds one interface and picks the right kind when reading JSON. The
 * accessors visit the variant and forward to the held struct, so no base class or virtual call is
 * involved; a new kind must offer the same member names and also needs its own branch in the
 * registry. Both hashes are taken from the cache key rather than from the fields.
 */
#include "layers/materials/layer_material.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <stdexcept>

namespace vd {

std::string_view LayerMaterial::type() const {
    // The visited m is a const reference, so its type must be stripped to the plain struct before
    // ::type can be named.
    return std::visit([](const auto& m) { return std::remove_cvref_t<decltype(m)>::type; }, _kind);
}

const std::string& LayerMaterial::presetId() const {
    // The spelled-out return type matters: without it the lambda would return a copy and the
    // caller a dangling reference. The result lives as long as this material.
    return std::visit([](const auto& m) -> const std::string& { return m.presetId; }, _kind);
}

double LayerMaterial::opacity() const {
    return std::visit([](const auto& m) { return m.opacity; }, _kind);
}

std::string LayerMaterial::cacheKey() const {
    return std::visit([](const auto& m) { return m.cacheKey(); }, _kind);
}

Json LayerMaterial::toJson() const {
    return std::visit([](const auto& m) { return m.toJson(); }, _kind);
}

size_t LayerMaterial::hash() const {
    return std::hash<std::string>{}(cacheKey());
}

LayerMaterial MaterialRegistry::fromJson(const Json& json) {
    if (!json.is_object()) throw std::invalid_argument("A layer material must be a JSON object");
    const auto member = json.find("type");
    if (member == json.end() || member->is_null()) throw std::invalid_argument("Unknown material type: null");
    if (!member->is_string()) throw std::invalid_argument("\"type\" of a layer material must be a string");
    const std::string type = member->get<std::string>();
    // The match is exact and case-sensitive.
    if (type == SolidMaterial::type) return SolidMaterial::fromJson(json);
    if (type == MetalMaterial::type) return MetalMaterial::fromJson(json);
    if (type == TextureMaterial::type) return TextureMaterial::fromJson(json);
    if (type == GlassMaterial::type) return GlassMaterial::fromJson(json);
    throw std::invalid_argument("Unknown material type: " + type);
}

std::string MaterialRegistry::hashOf(const std::optional<LayerMaterial>& material) {
    if (!material) return "";
    char buffer[32];
    // A 64-bit hash needs at most 16 hex digits and a terminator, well within the buffer.
    std::snprintf(buffer, sizeof buffer, "%llx",
                  static_cast<unsigned long long>(std::hash<std::string>{}(material->cacheKey())));
    return buffer;
}

}  // namespace vd
