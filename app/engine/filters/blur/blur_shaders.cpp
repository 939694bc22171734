/*
 * Packs blur parameters into shaders for the directional and smart programs, each held by one
 * shared wrapper. A caller awaits requireProgram first, because buildShader returns nothing while
 * the program is not loaded. The noise image from blurNoiseTexture can then be passed as the
 * second input of either shader.
 */
#include "engine/filters/blur/blur_shaders.h"

#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "engine/filters/engine/filter_engine_support.h"
#include "engine/image/textures/frost_noise_texture.h"

namespace vd {

DirectionalBlurShader::DirectionalBlurShader() : FragmentShaderWrapper(kBlurDirectionalProgram) {}

DirectionalBlurShader& DirectionalBlurShader::instance() {
    // Constructed on the first call and kept until exit. The constructor is private, so callers
    // share this one wrapper and its loaded program.
    static DirectionalBlurShader shader;
    return shader;
}

std::optional<Shader> DirectionalBlurShader::buildShader(const QImage& image, const QImage& noise,
                                                         const BlurMotion& motion, double a, double b,
                                                         bool jitter) const {
    const FragmentProgram* loaded = program();
    if (!loaded) return std::nullopt;
    const bool translates = motion.kind == BlurMotion::Kind::translate;
    // The program reads these by position, so the order and the numbers of BlurMotion::Kind must
    // stay in step with it. The pair a kind does not use is zeroed: a translation along (1, 0) on
    // 640 x 480 with taps -5 to 5 and no jitter gives 640, 480, 0, 0, 0, 1, 0, -5, 5, 0.
    std::vector<float> uniforms = {float(image.width()),
                                   float(image.height()),
                                   float(int(motion.kind)),
                                   translates ? 0.0f : float(motion.center.x()),
                                   translates ? 0.0f : float(motion.center.y()),
                                   translates ? float(motion.direction.x()) : 0.0f,
                                   translates ? float(motion.direction.y()) : 0.0f,
                                   float(a),
                                   float(b),
                                   jitter ? 1.0f : 0.0f};
    // Filters pair with images by position: linear blends neighbouring pixels at fractional taps,
    // nearest keeps noise texels unmixed.
    return Shader::fragment(*loaded, std::move(uniforms), {image, noise},
                            {SamplerFilter::linear, SamplerFilter::nearest});
}

SmartBlurShader::SmartBlurShader() : FragmentShaderWrapper(kSmartBlurProgram) {}

SmartBlurShader& SmartBlurShader::instance() {
    static SmartBlurShader shader;
    return shader;
}

std::optional<Shader> SmartBlurShader::buildShader(const QImage& source, const QImage& noise,
                                                   std::vector<float> uniforms) const {
    const FragmentProgram* loaded = program();
    if (!loaded) return std::nullopt;
    return Shader::fragment(*loaded, std::move(uniforms), {source, noise},
                            {SamplerFilter::linear, SamplerFilter::nearest});
}

Task<void> requireProgram(FragmentShaderWrapper& wrapper) {
    // Built before the co_await: GCC 12 mishandles lambda temporaries inside one.
    std::function<bool()> isReady = [&wrapper] { return wrapper.isReady(); };
    std::function<void()> preload = [&wrapper] { wrapper.preload(); };
    co_await ensureShaderReady(std::move(isReady), std::move(preload));
}

Task<QImage> blurNoiseTexture() {
    // A null result becomes a null QImage. Otherwise the copy shares its pixels with the cached
    // texture until one of them is written to.
    const std::shared_ptr<const QImage> noise = co_await FrostNoiseTexture::instance().ensure();
    co_return noise ? *noise : QImage();
}

}  // namespace vd
