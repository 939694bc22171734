// The body painter of picture layers: the shown part of the decoded picture stretched into the
// layer's bounds, corners clipped, with its blur and its bloom and halation glow. It draws what
// the image layer cache holds now and never waits: a picture not decoded yet paints nothing
// and is asked for, and the cache's notification repaints. A graded picture is made when the
// recorded picture plays back, at the device pixels it lands on, and kept in the graded image
// cache, so an unchanged layer is not graded again.
#pragma once

#include "framework/canvas/rrect.h"

#include <QRectF>
#include <QSize>

#include <array>

namespace vd {

class Canvas;
class EditorLayer;
struct ImageAdjustments;
struct LayerRenderContext;

// Paints a still or an animated picture layer (both are stored as kind "image").
void paintImageLayerBody(const EditorLayer& layer, Canvas& canvas, const LayerRenderContext& context);

// Round corners with each radius (top-left, top-right, bottom-right, bottom-left) clamped to
// [0, half the shorter side].
RRect clampedCornerRRect(const QRectF& bounds, const std::array<double, 4>& radii);
// The size a crop of the picture is rasterised at.
QSize cropRasterSize(const QRectF& crop, int sourceWidth, int sourceHeight);
// The standard deviation of the bloom; the halation's is 1.6 times it.
double glowSigma(const QRectF& bounds);
bool hasGlow(const ImageAdjustments& adjustments);

}  // namespace vd
