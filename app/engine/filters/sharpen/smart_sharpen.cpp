/*
 * Sharpens by comparing the source with a blur chosen to match the kind of softness being removed,
 * with separate fades for shadows and highlights. smartSharpen first waits for its program, then
 * makes the removal blur and the two tone masks one after another, and finally draws a single pass
 * that reads them together with the source. Cancellation is checked between these steps.
 */
#include "engine/filters/sharpen/smart_sharpen.h"
#include "engine/filters/engine/filter_engine_support.h"

#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "engine/filters/blur/blur_shaders.h"
#include "engine/filters/blur/directional_blur.h"
#include "engine/filters/blur/smart_blur.h"
#include "engine/filters/engine/filter_engine.h"
#include "engine/filters/model/filter_run_context.h"

#include <algorithm>

namespace vd {

namespace {

constexpr const char* kCannotStart = "This filter could not start - try again";

// Radius is the Gaussian's own radius; the lens blur takes twice that, so 3 becomes 6, and the
// motion blur takes a length proportional to it.
Task<QImage> removalBlur(const QImage& image, SmartSharpenRemove remove, const FilterRunContext& context, double angle,
                         double radius) {
    switch (remove) {
        case SmartSharpenRemove::lens:
            co_return co_await smartBlur(image, SmartBlurMode::normal, SmartBlurQuality::high, context, 2 * radius, 255,
                                         false);
        case SmartSharpenRemove::motion:
            co_return co_await motionBlur(image, context, angle, kSmartSharpenMotionLengthPerSigma * radius);
        // Gaussian leaves the switch for the return below, which also ends the function for a
        // value outside the enum.
        case SmartSharpenRemove::gaussian:
            break;
    }
    co_return co_await FilterEngine::gaussianBlur(image, radius, context);
}

}  // namespace

SmartSharpenShader::SmartSharpenShader() : FragmentShaderWrapper(kSmartSharpenProgram) {}

SmartSharpenShader& SmartSharpenShader::instance() {
    static SmartSharpenShader shader;
    return shader;
}

std::optional<Shader> SmartSharpenShader::buildShader(const QImage& blurred, const QImage& source,
                                                      const QImage& shadowMask, const QImage& highlightMask,
                                                      double amount, double noise, const SharpenTone& shadow,
                                                      const SharpenTone& highlight) const {
    const FragmentProgram* loaded = program();
    if (!loaded) return std::nullopt;
    // The order is fixed by the program: size, amount, noise, then the shadow pair before the
    // highlight pair. The samplers likewise start with the source, although the blur is the first
    // parameter.
    std::vector<float> uniforms = {float(source.width()), float(source.height()),     float(amount),
                                   float(noise),          float(shadow.fade),         float(shadow.tonalWidth),
                                   float(highlight.fade), float(highlight.tonalWidth)};
    return Shader::fragment(
        *loaded, std::move(uniforms), {source, blurred, shadowMask, highlightMask},
        {SamplerFilter::nearest, SamplerFilter::nearest, SamplerFilter::nearest, SamplerFilter::nearest});
}

Task<QImage> smartSharpenToneMask(QImage image, SharpenTone tone, const FilterRunContext& context) {
    // An inactive tone needs no blur, so the image itself fills the mask's sampler and the program
    // still gets four images.
    if (!tone.active()) co_return image;
    co_return co_await FilterEngine::gaussianBlur(image, tone.radius, context);
}

Task<QImage> smartSharpen(QImage image, SharpenTone highlight, SmartSharpenRemove remove,
                          const FilterRunContext& context, SharpenTone shadow, double amount, double angle,
                          double radius, double reduceNoise) {
    SmartSharpenShader& wrapper = SmartSharpenShader::instance();
    co_await requireProgram(wrapper);
    // Converted once, so the blurs, the masks and the final pass all start from the same
    // premultiplied pixels.
    const QImage source = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage blurred = co_await removalBlur(source, remove, context, angle, radius);
    // Checked after each blur, so that a cancelled run does not start the next one.
    context.throwIfCancelled();
    const QImage shadowMask = co_await smartSharpenToneMask(source, shadow, context);
    context.throwIfCancelled();
    const QImage highlightMask = co_await smartSharpenToneMask(source, highlight, context);
    context.throwIfCancelled();
    // Full noise reduction is 24 levels on a 0..1 scale, about 0.094; a setting of 0.5 gives about
    // 0.047.
    const double noise = std::clamp(reduceNoise, 0.0, 1.0) * 24 / 255;
    const std::optional<Shader> shader =
        wrapper.buildShader(blurred, source, shadowMask, highlightMask, amount, noise, shadow, highlight);
    // buildShader returns nothing if the program is not loaded, and dereferencing an empty
    // optional is undefined, so the run is refused here.
    if (!shader) throw FilterRefusal(kCannotStart);
    co_return co_await runPixelProgram(*shader, source.width(), source.height());
}

}  // namespace vd
