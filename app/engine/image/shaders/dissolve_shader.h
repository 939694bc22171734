// The shader of the dissolve blend mode: the layer image's pixels kept whole or dropped against
// the shared noise picture, the pattern fixed to device pixels and varied by the layer's seed.
#pragma once

#include "framework/canvas/shader.h"
#include "engine/image/shaders/fragment_shader_wrapper.h"

#include <QImage>
#include <QPointF>
#include <QSize>

#include <cstdint>
#include <optional>
#include <vector>

namespace vd {

class DissolveShader : public FragmentShaderWrapper {
  public:
    static DissolveShader& instance();

    // origin: the device position of the layer image's top-left corner. Nothing until the
    // program is loaded.
    std::optional<Shader> buildShader(const QImage& noise, QPointF origin, std::int64_t seed, QSize size,
                                      const QImage& layer) const;

    // The program's uniforms in its order: the seed as two 16-bit halves, low first.
    static std::vector<float> uniforms(QPointF origin, std::int64_t seed, QSize size);

  private:
    DissolveShader();
};

}  // namespace vd
