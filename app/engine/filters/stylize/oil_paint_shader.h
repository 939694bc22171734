// The oil paint program's wrapper: one band of one pass, with the flow field, the picture, the
// frost noise and the flow field's squares as its samplers.
#pragma once

#include "framework/canvas/shader.h"
#include "engine/image/shaders/fragment_shader_wrapper.h"

#include <QImage>

#include <optional>
#include <vector>

namespace vd {

struct OilPaintParams;

class OilPaintShader : public FragmentShaderWrapper {
  public:
    static OilPaintShader& instance();

    // Nothing until the program is loaded. pass 0 lays strokes on the input, pass 1 gives the
    // result of pass 0 its bristle and light; top is the band's first image row.
    // flowSquares is oilFlowSquares(flowField).
    std::optional<Shader> build(const QImage& flowField, const QImage& flowSquares, const QImage& picture,
                                const QImage& noise, const OilPaintParams& params, int pass, double top) const;
    static std::vector<float> uniforms(QSize picture, const OilPaintParams& params, int pass, double top);

  private:
    OilPaintShader();
};

}  // namespace vd
