/*
 * Hands the unsharp mask program an image, its blurred copy and five floats, returning no shader
 * while the program is still unloaded.
 */
#include "engine/filters/programs/unsharp_mask_shader.h"

#include "framework/canvas/programs/builtin_fragment_programs.h"

namespace vd {

UnsharpMaskShader::UnsharpMaskShader() : FragmentShaderWrapper(kUnsharpMaskProgram) {}

UnsharpMaskShader& UnsharpMaskShader::instance() {
    static UnsharpMaskShader shader;
    return shader;
}

// The three settings pass through unscaled and unclamped, so callers supply them already in the
// program's units.
std::vector<float> UnsharpMaskShader::uniforms(QSize size, double amount, double threshold, double knee) {
    return {float(size.width()), float(size.height()), float(amount), float(threshold), float(knee)};
}

std::optional<Shader> UnsharpMaskShader::buildShader(const QImage& blurred, QSize size, const QImage& input,
                                                     double amount, double threshold, double knee) const {
    const FragmentProgram* loaded = program();
    if (!loaded) return std::nullopt;
    // The input is the first sampler and the blur the second, the reverse of the parameter order.
    return Shader::fragment(*loaded, uniforms(size, amount, threshold, knee), {input, blurred},
                            {SamplerFilter::nearest, SamplerFilter::nearest});
}

}  // namespace vd
