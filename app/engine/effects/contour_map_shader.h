// The contour-map shader: turns an amount image into a glow mask through a contour table and a
// range (the contoured glows and the satin). Loaded once or failed for good; without it those
// effects are left out and the cache key says so. Loaded on the UI thread; a loaded program
// renders on any thread.
#pragma once

#include "engine/image/shaders/fragment_shader_wrapper.h"
#include "layers/effects/layer_effect.h"

#include <QImage>

#include <optional>
#include <vector>

namespace vd {

// The contour an effect paints through the contour map, and whether it is smoothed.
struct ContourUse {
    const std::optional<EffectContour>* contour = nullptr;
    bool antiAliased = false;
};
// A contoured glow, a glow from the centre or a satin; none for every other effect.
std::optional<ContourUse> contourUseOf(const LayerEffect& effect);

class ContourMapShader : public FragmentShaderWrapper {
  public:
    static ContourMapShader& instance();

    // The uniforms in the program's order.
    static std::vector<float> uniforms(QSize amount, bool fromEdge, double range, bool hasTable, bool invert);
    // The mask (white at the strength), or none while the program is not loaded. table: 256 x 1.
    std::optional<QImage> render(bool fromEdge, const std::optional<QImage>& table, const QImage& amount, double range,
                                 bool invert = false) const;

  private:
    ContourMapShader();
};

}  // namespace vd
