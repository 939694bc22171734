/*
 * Packs size, origin and seed into floats and binds them with the noise and layer images to the
 * loaded program.
 */
#include "engine/image/shaders/dissolve_shader.h"

#include "framework/canvas/programs/builtin_fragment_programs.h"

namespace vd {

DissolveShader::DissolveShader() : FragmentShaderWrapper(kDissolveProgram) {}

DissolveShader& DissolveShader::instance() {
    static DissolveShader shader;
    return shader;
}

std::vector<float> DissolveShader::uniforms(QPointF origin, std::int64_t seed, QSize size) {
    // Unsigned bits make the shift and masks plain for negative seeds too. Each half fits a float
    // exactly: seed 65538 gives 2 and 1, and bits above the 32nd are dropped.
    const auto bits = static_cast<std::uint64_t>(seed);
    return {static_cast<float>(size.width()),  static_cast<float>(size.height()),
            static_cast<float>(origin.x()),    static_cast<float>(origin.y()),
            static_cast<float>(bits & 0xFFFFu), static_cast<float>((bits >> 16) & 0xFFFFu)};
}

std::optional<Shader> DissolveShader::buildShader(const QImage& noise, QPointF origin, std::int64_t seed, QSize size,
                                                  const QImage& layer) const {
    const FragmentProgram* loaded = program();
    if (!loaded) return std::nullopt;
    return Shader::fragment(*loaded, uniforms(origin, seed, size), {noise, layer},
                            {SamplerFilter::nearest, SamplerFilter::nearest});
}

}  // namespace vd
