/*
 * Packs the image size, a mode number and an amount into the stylize program's flat uniform list,
 * through one shared wrapper built on first use.
 */
#include "engine/filters/programs/stylize_shader.h"

#include "framework/canvas/programs/builtin_fragment_programs.h"

namespace vd {

StylizeShader::StylizeShader() : FragmentShaderWrapper(kStylizeProgram) {}

StylizeShader& StylizeShader::instance() {
    static StylizeShader shader;
    return shader;
}

std::optional<Shader> StylizeShader::buildShader(QSize size, const QImage& image, int mode, double amount) const {
    const FragmentProgram* loaded = program();
    if (!loaded) return std::nullopt;
    // Nearest sampling hands the program unblended texels, and the mode travels as a float like
    // its neighbours.
    return Shader::fragment(*loaded, {float(size.width()), float(size.height()), float(mode), float(amount)}, {image},
                            {SamplerFilter::nearest});
}

}  // namespace vd
