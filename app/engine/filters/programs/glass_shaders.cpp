/*
 * Packs the inputs of the two glass effects into fragment shaders. Each class is a shared instance
 * tied to one program; buildShader fetches that program, and uniforms() flattens the input struct
 * into the float list passed along with the images. Both bind backdrop, body and noise in that
 * order.
 */
#include "engine/filters/programs/glass_shaders.h"

#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "engine/filters/programs/sampler_quality.h"

namespace vd {

LiquidGlassShader::LiquidGlassShader() : FragmentShaderWrapper(kLiquidGlassProgram) {}

LiquidGlassShader& LiquidGlassShader::instance() {
    static LiquidGlassShader shader;
    return shader;
}

// The program reads these by position, so the order is fixed whatever the struct's field order: 16
// floats, with the glyph flag at 12 and the frost at 13.
std::vector<float> LiquidGlassShader::uniforms(const LiquidGlassInputs& in) {
    return {float(in.origin.x()),        float(in.origin.y()),         float(in.size.width()),
            float(in.size.height()),     float(in.backdropOrigin.x()), float(in.backdropOrigin.y()),
            float(in.backdropStep.x()),  float(in.backdropStep.y()),   float(in.refraction),
            float(in.surfaceReach),      float(in.edgeHighlight),      float(in.dispersion),
            in.useGlyphSurface ? 1.0f : 0.0f, in.noise ? float(in.frostPx) : 0.0f, float(in.frostGrainPx),
            float(in.surfaceExponent)};
}

std::optional<Shader> LiquidGlassShader::buildShader(const LiquidGlassInputs& in) const {
    const FragmentProgram* loaded = program();
    // Without a loaded program there is no shader, and callers must handle the empty result.
    if (!loaded) return std::nullopt;
    // The third sampler still needs an image when there is no noise, so the body stands in while
    // uniforms() sends a frost of 0.
    return Shader::fragment(*loaded, uniforms(in), {in.backdrop, in.body, in.noise.value_or(in.body)},
                            {samplerFilterFor(in.backdropFilterQuality), samplerFilterFor(in.bodyFilterQuality),
                             SamplerFilter::nearest});
}

GlassRefractionShader::GlassRefractionShader() : FragmentShaderWrapper(kGlassRefractionProgram) {}

GlassRefractionShader& GlassRefractionShader::instance() {
    static GlassRefractionShader shader;
    return shader;
}

// 14 floats, not interchangeable with the liquid glass list: edgeWidth sits at 9, there is no
// glyph flag, and the frost moves to 12.
std::vector<float> GlassRefractionShader::uniforms(const GlassRefractionInputs& in) {
    return {float(in.origin.x()),       float(in.origin.y()),         float(in.size.width()),
            float(in.size.height()),    float(in.backdropOrigin.x()), float(in.backdropOrigin.y()),
            float(in.backdropStep.x()), float(in.backdropStep.y()),   float(in.refraction),
            float(in.edgeWidth),        float(in.edgeHighlight),      float(in.dispersion),
            in.noise ? float(in.frostPx) : 0.0f, float(in.frostGrainPx)};
}

std::optional<Shader> GlassRefractionShader::buildShader(const GlassRefractionInputs& in) const {
    const FragmentProgram* loaded = program();
    if (!loaded) return std::nullopt;
    return Shader::fragment(*loaded, uniforms(in), {in.backdrop, in.body, in.noise.value_or(in.body)},
                            {SamplerFilter::linear, SamplerFilter::linear, SamplerFilter::nearest});
}

}  // namespace vd
