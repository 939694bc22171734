// The driver of the adjustments program: loads it once (or fails for good) with its grey noise
// (256 x 256, seeded 42, the same bytes every run) and identity ramp (256 x 1), and builds a
// ready shader from one adjustments value: the uniforms of adjustment_uniforms.h and the four
// samplers source, noise, LUT picture, tone-curve table. UI thread.
#pragma once

#include "framework/canvas/shader.h"
#include "engine/image/shaders/fragment_shader_wrapper.h"

#include <QImage>
#include <QSizeF>

#include <optional>

namespace vd {

struct ImageAdjustments;

class ImageAdjustmentsShader : public FragmentShaderWrapper {
  public:
    static ImageAdjustmentsShader& instance();

    // None until the program is loaded. curveTexture and lutImage may be null; lutConstant is the
    // LUT pictures' expected level count (64 for ours).
    std::optional<Shader> buildShader(const ImageAdjustments& adjustments, const QImage* curveTexture, QSizeF size,
                                      const QImage& image, const QImage* lutImage, double lutIntensity,
                                      double lutConstant = 64.0) const;

    const QImage& noiseTexture() const { return _noise; }
    const QImage& identityLut() const { return _identityLut; }

    static QImage makeNoiseTexture();
    static QImage makeIdentityLut();

  private:
    ImageAdjustmentsShader();

    QImage _noise;
    QImage _identityLut;
};

}  // namespace vd
