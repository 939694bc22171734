// Paints a reflection below the waterline: placed by the waterline and gap, as long as a part of
// the body above the waterline, fading from the effect's opacity to nothing; a mirror, water rows
// or the ripple program; level, or row by row in perspective, stretched and skewed; a tilted
// waterline turns the body, reflects it level and turns the result back. Lengths in raster pixels.
// Prepared on the UI thread, where the ripple program is loaded; a prepared reflection paints on
// any thread.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "layers/effects/layer_effect.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>

namespace vd {

class Canvas;

// The waterline's y: the body raster's bottom for waterline >= 1, else that part of the layer.
double reflectionAxisFor(const ReflectionEffect& effect, QPointF bodyOffset, const QRectF& layerRect,
                         double bodyHeight);
QPointF reflectionPivotFor(const ReflectionEffect& effect, const QRectF& layerRect, double bodyBottom);
// Where the reflection lies; none when nothing lies above the waterline or its height is 0.
std::optional<QRectF> reflectionRectFor(const ReflectionEffect& effect, QPointF bodyOffset, double bodyWidth,
                                        double waterline, double centreX);

// The effect renderer's entry, made ready on the UI thread: paints the body at bodyOffset, with
// layerRect the layer's bounds in raster pixels.
std::function<void(Canvas&, const QImage& body, QPointF bodyOffset, BlendMode mode, const QRectF& layerRect)>
prepareReflectionEffect(const ReflectionEffect& effect);
// Prepares and paints at once.
void paintReflectionEffect(Canvas& canvas, const ReflectionEffect& effect, const QImage& body, QPointF bodyOffset,
                           BlendMode mode, const QRectF& layerRect);

}  // namespace vd
