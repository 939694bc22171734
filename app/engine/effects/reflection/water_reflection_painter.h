// The water of a reflection: rows mirrored about the waterline, shifted by ripples, blurred more
// with depth and tinted. Free functions over a canvas; UI thread.
#pragma once

#include "layers/effects/layer_effect.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <functional>

namespace vd {

class Canvas;

using CanvasStep = std::function<void(Canvas&)>;

// body at offset; rect: the reflection's rectangle; waterline: its y.
void paintWaterReflection(Canvas& canvas, const QImage& body, QPointF offset, const ReflectionEffect& effect,
                          const QRectF& rect, double waterline);
// Crisp at rect's top, blurred (sigma blur across, blur / 2 down) at its bottom.
void paintDepthBlur(Canvas& canvas, const QRectF& rect, const CanvasStep& draw, double blur);
void paintReflectionTint(Canvas& canvas, const QRectF& rect, const ReflectionEffect& effect);

}  // namespace vd
