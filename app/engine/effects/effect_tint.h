// What the effect painters share: the paint with which a fill colours an effect's coverage, and
// blank pass images.
#pragma once

#include "framework/canvas/paint.h"

#include <QImage>
#include <QRectF>

#include <cstdint>

namespace vd {

class FillStyle;

// The fill laid over rect in the blend mode, its alpha (every stop's) scaled by opacity.
Paint tintPaint(const FillStyle& fill, BlendMode mode, const QRectF& rect, double opacity);
// A plain paint in the blend mode.
Paint blendPaint(BlendMode mode);
// A transparent premultiplied image; null for an empty or too large size.
QImage blankRaster(int width, int height);
// image, pad pixels larger on every side, transparent around it.
QImage padded(const QImage& image, int pad);

}  // namespace vd
