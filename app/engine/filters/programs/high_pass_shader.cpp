/*
 * Binds an image and its blurred copy to the high pass program through one shared instance, or
 * returns nothing while the program is not loaded.
 */
#include "engine/filters/programs/high_pass_shader.h"

#include "framework/canvas/programs/builtin_fragment_programs.h"

namespace vd {

HighPassShader::HighPassShader() : FragmentShaderWrapper(kHighPassProgram) {}

HighPassShader& HighPassShader::instance() {
    static HighPassShader shader;
    return shader;
}

std::optional<Shader> HighPassShader::buildShader(const QImage& blurred, QSize size, const QImage& input) const {
    const FragmentProgram* loaded = program();
    if (!loaded) return std::nullopt;
    // Sampler order matters: input first, then blurred.
    return Shader::fragment(*loaded, {float(size.width()), float(size.height())}, {input, blurred},
                            {SamplerFilter::nearest, SamplerFilter::nearest});
}

}  // namespace vd
