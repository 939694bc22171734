// The wrapper of "shaders/bevel_emboss.frag": the relief's highlight and shadow amounts of a
// distance field. Loaded once or failed for good; without it bevels are left out. UI thread.
#pragma once

#include "layers/effects/layer_effect.h"
#include "engine/image/shaders/fragment_shader_wrapper.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace vd {

// A pattern laid over the field: its origin relative to the field's top-left, one tile's size and
// the signed relief depth.
struct BevelTexturePlacement {
    QImage image;
    QPointF offset;
    QSizeF size;
    double depth = 0;
};

struct BevelShaderInputs {
    const QImage& field;
    const BevelEmbossEffect& effect;
    const std::optional<QImage>& glossTable;
    std::array<double, 3> light;
    const std::optional<QImage>& profileTable;
    std::pair<double, double> strokeBand;
    const BevelTexturePlacement* texture = nullptr;
};

class BevelShader : public FragmentShaderWrapper {
  public:
    static BevelShader& instance();

    // The 22 uniforms in the program's order.
    static std::vector<float> uniforms(const BevelShaderInputs& in);
    // The amount image (red highlight, green shadow) the size of the field; none without the program.
    std::optional<QImage> renderAmounts(const BevelShaderInputs& in) const;

  private:
    BevelShader();
};

}  // namespace vd
