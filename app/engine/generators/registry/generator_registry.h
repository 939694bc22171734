// The fourteen pixel generators by kind, with their menu labels, titles and blend modes, and
// the lookup of a kind from the token a recipe stores.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "engine/generators/generator/generator.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

enum class GeneratorKind : uint8_t {
    clouds,
    fibers,
    noise,
    gradient,
    meshGradient,
    blobs,
    paletteBlocks,
    particles,
    lightRays,
    lensFlare,
    pattern,
    dotField,
    ripples,
    pixelDissolve,
};
inline constexpr size_t kGeneratorKindCount = 14;

struct GeneratorMeta {
    GeneratorKind kind;
    std::string menuLabel;  // ends in U+2026
    std::string title;
    BlendMode blendMode;
    bool scattersRandomly;  // false for gradient, ripples, dotField and lensFlare; nothing reads it yet
    const Generator* generator;

    const ParamsSchemaPtr& schema() const { return generator->schema(); }
    GeneratorParams defaults() const { return schema()->defaults(); }
    // The defaults with the map's keys applied; never fails.
    GeneratorParams paramsFromJson(const Json& map) const { return schema()->fromJson(map); }
};

class GeneratorRegistry {
  public:
    static const GeneratorMeta& meta(GeneratorKind kind);
    static const std::array<GeneratorMeta, kGeneratorKindCount>& all();
    // Exact and case-sensitive; tokens of the other families give none.
    static std::optional<GeneratorKind> kindForToken(std::string_view token);
};

// The kind's name: "clouds", "meshGradient", ...
std::string_view generatorKindName(GeneratorKind kind);

}  // namespace vd
