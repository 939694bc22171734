// Paints a BoxDecoration with QPainter: blurred shadows (rendered once per size and shadow through
// the canvas blur, then reused), the fill or gradient and the 1-px border.
#pragma once

#include "core/theme/box_decoration.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>

#include <cstdint>

class QPainter;

namespace vd {

inline QColor argbColor(uint32_t argb) {
    return QColor::fromRgba(argb);
}
// argb with its alpha multiplied by opacity.
uint32_t withOpacity(uint32_t argb, double opacity);

QPainterPath roundedBox(const QRectF& rect, double radius);

// Blur radius of a shadow to the standard deviation of its Gaussian.
double blurSigmaOf(double blurRadius);

// Shadows of a box of that outline, outside and under it.
void paintBoxShadows(QPainter& painter, const QRectF& rect, double radius, const std::vector<BoxShadow>& shadows);

// Shadows, then fill (gradient over colour), then the border inset by half a pixel.
void paintBoxDecoration(QPainter& painter, const QRectF& rect, const BoxDecoration& decoration);

// A copy of image blurred with the canvas Gaussian (edges clamped).
QImage gaussianBlurred(const QImage& image, double sigma);

}  // namespace vd
