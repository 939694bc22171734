// The scale at which a layer's effects are rasterised: the canvas's quantised device scale, 1 for
// glass, and capped so that no pass image exceeds kMaxPassPixels. Effect lengths come from files
// unbounded, so the cap holds at every scale and goes below 1 when a padded area needs it.
#pragma once

#include "layers/effects/layer_effect.h"

#include <QRectF>

#include <cstdint>
#include <vector>

namespace vd {

class EditorLayer;
struct LayerRenderContext;

inline constexpr std::int64_t kMaxPassPixels = 16'000'000;

// What the layer's body paints, in its own units: its raster bounds, or for a spotlight, which
// keeps its hole as bounds yet darkens the whole document, the document's rectangle.
QRectF effectBodyRect(const EditorLayer& layer, const LayerRenderContext& context);

// quantizedScale: the offscreen scale of the canvas's transform (1 up to 4 in steps).
// effects: the layer's enabled effects, unscaled; bodyRect: effectBodyRect.
double effectRasterScale(double quantizedScale, const EditorLayer& layer, const std::vector<LayerEffect>& effects,
                         const QRectF& bodyRect);

// The body rectangle at the scale grown by the reach of the scaled effects: the extent of every
// pass image.
QRectF paddedPassRect(const QRectF& bodyRect, const std::vector<LayerEffect>& scaledEffects, double scale);

// The scale for a padded area (paint area grown by the reach) at the quantised scale.
double cappedRasterScale(double quantizedScale, double paddedArea);

}  // namespace vd
