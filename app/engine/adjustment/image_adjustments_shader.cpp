/*
 * Builds the shader that applies one adjustments value to a picture. The single instance makes its
 * noise and ramp once and registers the program, all before instance() first returns. Each
 * buildShader call then turns the adjustments into uniforms and pairs them with four pictures,
 * falling back on the stored tables.
 */
#include "engine/adjustment/image_adjustments_shader.h"

#include "framework/canvas/fragment_program.h"
#include "engine/generators/noise/seeded_random.h"
#include "engine/adjustment/adjustment_uniforms.h"
#include "engine/adjustment/image_adjustments_program.h"

namespace vd {

ImageAdjustmentsShader::ImageAdjustmentsShader()
    : FragmentShaderWrapper(kImageAdjustmentsProgram), _noise(makeNoiseTexture()), _identityLut(makeIdentityLut()) {
    registerImageAdjustmentsProgram(FragmentProgramRegistry::shared());
}

ImageAdjustmentsShader& ImageAdjustmentsShader::instance() {
    static ImageAdjustmentsShader shader;
    return shader;
}

QImage ImageAdjustmentsShader::makeNoiseTexture() {
    QImage noise(256, 256, QImage::Format_RGBA8888_Premultiplied);
    SeededRandom random(42);
    for (int y = 0; y < 256; ++y) {
        uchar* row = noise.scanLine(y);
        for (int x = 0; x < 256; ++x) {
            // One draw per pixel, row by row: the bytes depend on this order as well as on the
            // seed.
            const auto v = static_cast<uchar>(random.nextInt(256));
            row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = v;
            row[4 * x + 3] = 255;
        }
    }
    return noise;
}

QImage ImageAdjustmentsShader::makeIdentityLut() {
    QImage ramp(256, 1, QImage::Format_RGBA8888_Premultiplied);
    uchar* row = ramp.scanLine(0);
    for (int i = 0; i < 256; ++i) {
        // Entry i holds i in all three colours, so a lookup gives back what went in: 200 reads
        // 200.
        row[4 * i] = row[4 * i + 1] = row[4 * i + 2] = static_cast<uchar>(i);
        row[4 * i + 3] = 255;
    }
    return ramp;
}

std::optional<Shader> ImageAdjustmentsShader::buildShader(const ImageAdjustments& adjustments,
                                                          const QImage* curveTexture, QSizeF size, const QImage& image,
                                                          const QImage* lutImage, double lutIntensity,
                                                          double lutConstant) const {
    const FragmentProgram* loaded = program();
    if (!loaded) return std::nullopt;
    // A null pointer and a null QImage both count as absent. All four samplers are filled either
    // way, so these flags tell the uniforms when the noise or the ramp is only filling a slot.
    const bool hasLut = lutImage && !lutImage->isNull();
    const bool hasCurves = curveTexture && !curveTexture->isNull();
    std::vector<float> uniforms = adjustmentUniforms(adjustments, size, hasLut, lutIntensity, lutConstant, hasCurves);
    // The source is read between texels so that a picture drawn larger or smaller than its
    // pixels stays smooth; the tables are read texel by texel.
    return Shader::fragment(
        *loaded, std::move(uniforms),
        {image, _noise, hasLut ? *lutImage : _noise, hasCurves ? *curveTexture : _identityLut},
        {SamplerFilter::linear, SamplerFilter::nearest, SamplerFilter::nearest, SamplerFilter::nearest});
}

}  // namespace vd
