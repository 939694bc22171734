// The wrapper of the ripple reflection program: loaded once or failed for good; without it ripple
// reflections fall back to the painted water rows. UI thread.
#pragma once

#include "layers/effects/layer_effect.h"
#include "engine/image/shaders/fragment_shader_wrapper.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace vd {

class WaterReflectionShader : public FragmentShaderWrapper {
  public:
    static WaterReflectionShader& instance();

    static std::vector<float> uniforms(const QRectF& source, QSize body, const ReflectionEffect& effect, QSizeF size,
                                       double layerCenterXInOut);
    // The reflection, ceil(size) pixels; none without the program or for an empty size.
    std::optional<QImage> renderRipple(const QRectF& source, const QImage& body, const ReflectionEffect& effect,
                                       QSizeF size, double layerCenterXInOut = 0) const;

  private:
    WaterReflectionShader();
};

}  // namespace vd
