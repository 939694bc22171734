// The one surface finish a layer may carry, of any of the four kinds, held by value.
#pragma once

#include "layers/materials/glass_material.h"
#include "layers/materials/metal_material.h"
#include "layers/materials/solid_material.h"
#include "layers/materials/texture_material.h"

#include <variant>

namespace vd {

class LayerMaterial {
  public:
    using Kind = std::variant<SolidMaterial, MetalMaterial, TextureMaterial, GlassMaterial>;

    template <typename M>
    LayerMaterial(M material) : _kind(std::move(material)) {}

    std::string_view type() const;
    const std::string& presetId() const;
    double opacity() const;

    template <typename M>
    const M* get() const {
        return std::get_if<M>(&_kind);
    }

    bool operator==(const LayerMaterial& other) const = default;
    bool equals(const LayerMaterial& other) const { return *this == other; }
    // Of the cache key: equal materials paint alike and share it.
    size_t hash() const;
    // Changes whenever anything that affects painting changes.
    std::string cacheKey() const;
    Json toJson() const;

  private:
    Kind _kind;
};

class MaterialRegistry {
  public:
    // Throws std::invalid_argument "Unknown material type: <type>" ("null" when missing); a
    // member of the wrong type or a missing required colour or path is also refused.
    static LayerMaterial fromJson(const Json& json);
    // "" for no material, else the lower-case hex form of the hash of its cache key.
    static std::string hashOf(const std::optional<LayerMaterial>& material);
};

}  // namespace vd
