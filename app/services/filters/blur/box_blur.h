// Box Blur: the (2r + 1) x (2r + 1) mean with clamped edges, from running sums so that its cost
// per pixel does not grow with the radius; run on a background worker.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>
#include <QImage>

namespace vd {

// radius below 1: a copy.
Task<QImage> boxBlur(QImage image, int radius);
// Packed premultiplied RGBA in, new bytes out.
QByteArray boxBlurRgba(const QByteArray& bytes, int width, int height, int radius);

}  // namespace vd
