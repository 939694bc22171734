/*
 * Turns uniforms and images into shaders for the two gallery programs. Each wrapper is a single
 * shared instance, and its buildShader answers nothing while program() is null, so callers must
 * handle an empty result.
 */
#include "engine/filters/gallery/gallery_shaders.h"

#include "framework/canvas/programs/builtin_fragment_programs.h"

namespace vd {

GalleryLensShader::GalleryLensShader() : FragmentShaderWrapper(kBlurGalleryLensProgram) {}

GalleryLensShader& GalleryLensShader::instance() {
    static GalleryLensShader shader;
    return shader;
}

std::optional<Shader> GalleryLensShader::buildShader(std::vector<float> uniforms, const std::vector<QImage>& levels,
                                                     const QImage& noise) const {
    const FragmentProgram* loaded = program();
    if (!loaded) return std::nullopt;
    // Samplers and filters pair up by index: the levels come first and the noise last. The noise
    // is sampled with nearest so that neighbouring texels are not blended, while the levels are
    // interpolated.
    std::vector<QImage> samplers = levels;
    samplers.push_back(noise);
    std::vector<SamplerFilter> filters(levels.size(), SamplerFilter::linear);
    filters.push_back(SamplerFilter::nearest);
    return Shader::fragment(*loaded, std::move(uniforms), std::move(samplers), std::move(filters));
}

GallerySpinShader::GallerySpinShader() : FragmentShaderWrapper(kBlurGallerySpinProgram) {}

GallerySpinShader& GallerySpinShader::instance() {
    static GallerySpinShader shader;
    return shader;
}

std::optional<Shader> GallerySpinShader::buildShader(std::vector<float> uniforms, const QImage& image) const {
    const FragmentProgram* loaded = program();
    if (!loaded) return std::nullopt;
    return Shader::fragment(*loaded, std::move(uniforms), {image}, {SamplerFilter::linear});
}

}  // namespace vd
