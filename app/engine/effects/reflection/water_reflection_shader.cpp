/*
 * Renders a ripple reflection into an image of its own by running the registered fragment program
 * over one rectangle. The single instance registers the program while it is being constructed, so
 * the shared registry knows it before a caller can ask for a rendering. renderRipple packs the
 * effect and geometry through uniforms and returns nothing when it cannot render, which leaves the
 * caller free to paint the reflection another way.
 */
#include "engine/effects/reflection/water_reflection_shader.h"

#include "engine/effects/reflection/water_reflection_program.h"
#include "engine/effects/reflection/water_wave.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/fragment_program.h"

#include <cmath>
#include <numbers>

namespace vd {

WaterReflectionShader::WaterReflectionShader() : FragmentShaderWrapper(kWaterReflectionProgram) {
    registerWaterReflectionProgram(FragmentProgramRegistry::shared());
}

WaterReflectionShader& WaterReflectionShader::instance() {
    static WaterReflectionShader shader;
    return shader;
}

// The program reads these 18 values by position, so a change of order or count has to be made
// there and in kWaterReflectionUniformCount as well. Skew is in degrees: 45 gives a tangent of 1,
// one pixel sideways for each row of depth.
std::vector<float> WaterReflectionShader::uniforms(const QRectF& source, QSize body, const ReflectionEffect& effect,
                                                   QSizeF size, double layerCenterXInOut) {
    const auto phases = WaterWave::phases(effect.seed);
    return {float(size.width()),
            float(size.height()),
            float(source.left()),
            float(source.top()),
            float(source.width()),
            float(source.height()),
            float(effect.ripple),
            float(effect.wavelength),
            float(phases[0]),
            float(phases[1]),
            float(phases[2]),
            float(effect.seed),
            float(body.width()),
            float(body.height()),
            float(effect.perspective),
            float(effect.stretch),
            effect.skew == 0 ? 0.0f : float(std::tan(effect.skew * std::numbers::pi / 180)),
            float(layerCenterXInOut)};
}

std::optional<QImage> WaterReflectionShader::renderRipple(const QRectF& source, const QImage& body,
                                                          const ReflectionEffect& effect, QSizeF size,
                                                          double layerCenterXInOut) const {
    const FragmentProgram* loaded = program();
    // The image is rounded up while the uniforms and the drawn rectangle keep the exact size:
    // 100.4 by 50 gives 101 by 50 pixels, and the wave still works with the unrounded size.
    const int width = int(std::ceil(size.width())), height = int(std::ceil(size.height()));
    if (!loaded || width <= 0 || height <= 0 || body.isNull()) return std::nullopt;
    Paint paint;
    paint.shader = Shader::fragment(*loaded, uniforms(source, body.size(), effect, size, layerCenterXInOut), {body},
                                    {SamplerFilter::nearest});
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull()) return std::nullopt;
    // A new QImage holds uninitialised memory, so it must be cleared before anything is blended
    // onto it.
    image.fill(Qt::transparent);
    Canvas canvas(image);
    canvas.drawRect(QRectF(QPointF(0, 0), size), paint);
    return image;
}

}  // namespace vd
