/*
 * Builds one constant table of generator descriptions, on first use, and answers lookups from it
 * in both directions. A kind reaches its row by direct indexing, while a stored token is found by
 * scanning the rows and asking each generator's schema for its own token, so the token text is not
 * repeated here. The rows hold plain pointers to generator instances shared by the whole process,
 * and those are created while the table is being built.
 */
#include "engine/generators/registry/generator_registry.h"

#include "engine/generators/generators/blobs_generator.h"
#include "engine/generators/generators/clouds_generator.h"
#include "engine/generators/generators/dot_field_generator.h"
#include "engine/generators/generators/fibers_generator.h"
#include "engine/generators/generators/gradient_generator.h"
#include "engine/generators/generators/lens_flare_generator.h"
#include "engine/generators/generators/light_rays_generator.h"
#include "engine/generators/generators/mesh_gradient_generator.h"
#include "engine/generators/generators/noise_generator.h"
#include "engine/generators/generators/palette_blocks_generator.h"
#include "engine/generators/generators/particles_generator.h"
#include "engine/generators/generators/pattern_generator.h"
#include "engine/generators/generators/pixel_dissolve_generator.h"
#include "engine/generators/generators/ripples_generator.h"

namespace vd {
namespace {

// One instance per generator type, made on the first call. Its construction ends before the
// registry that points to it is complete, so at exit the registry is destroyed first and its
// pointers do not dangle.
template <typename G>
const Generator* shared() {
    static const G instance;
    return &instance;
}

// Rows must stand in the order of the enumerators, because meta() uses the kind's value as the
// index: noise has value 2 and is row 2. A missing row still compiles and leaves a last element
// whose generator is null.
std::array<GeneratorMeta, kGeneratorKindCount> buildRegistry() {
    using K = GeneratorKind;
    const BlendMode over = BlendMode::srcOver;
    return {{
        {K::clouds, "Clouds\u2026", "Clouds", over, true, shared<CloudsGenerator>()},
        {K::fibers, "Fibers\u2026", "Fibers", over, true, shared<FibersGenerator>()},
        {K::noise, "Noise\u2026", "Noise", over, true, shared<NoiseGenerator>()},
        {K::gradient, "Gradient\u2026", "Gradient", over, false, shared<GradientGenerator>()},
        {K::meshGradient, "Mesh Gradient\u2026", "Mesh Gradient", over, true, shared<MeshGradientGenerator>()},
        {K::blobs, "Blobs\u2026", "Blobs", over, true, shared<BlobsGenerator>()},
        {K::paletteBlocks, "Color Blocks\u2026", "Color Blocks", over, true, shared<PaletteBlocksGenerator>()},
        {K::particles, "Particles\u2026", "Particles", over, true, shared<ParticlesGenerator>()},
        {K::lightRays, "Light Rays\u2026", "Light Rays", BlendMode::plus, true, shared<LightRaysGenerator>()},
        {K::lensFlare, "Lens Flare\u2026", "Lens Flare", BlendMode::plus, false, shared<LensFlareGenerator>()},
        {K::pattern, "Pattern\u2026", "Pattern", over, true, shared<PatternGenerator>()},
        {K::dotField, "Dot Field\u2026", "Dot Field", over, false, shared<DotFieldGenerator>()},
        {K::ripples, "Ripples\u2026", "Ripples", over, false, shared<RipplesGenerator>()},
        {K::pixelDissolve, "Pixel Dissolve\u2026", "Pixel Dissolve", over, true, shared<PixelDissolveGenerator>()},
    }};
}

}  // namespace

const std::array<GeneratorMeta, kGeneratorKindCount>& GeneratorRegistry::all() {
    static const std::array<GeneratorMeta, kGeneratorKindCount> registry = buildRegistry();
    return registry;
}

// The index is not range-checked, so kind must be one of the named enumerators, not a number cast
// from stored data.
const GeneratorMeta& GeneratorRegistry::meta(GeneratorKind kind) {
    return all()[static_cast<size_t>(kind)];
}

std::optional<GeneratorKind> GeneratorRegistry::kindForToken(std::string_view token) {
    for (const GeneratorMeta& meta : all())
        if (meta.schema()->token() == token) return meta.kind;
    return std::nullopt;
}

std::string_view generatorKindName(GeneratorKind kind) {
    return GeneratorRegistry::meta(kind).schema()->token();
}

}  // namespace vd
