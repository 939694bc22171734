// Offset: the content of a frame moved by whole pixels, the uncovered side filled as asked.
// Pixels outside the frame never change.
#pragma once

#include "framework/async/task.h"
#include "engine/filters/engine/pixel_frame.h"

#include <QByteArray>
#include <QImage>

namespace vd {

struct FilterRunContext;

enum class OffsetUndefined { transparent, repeatEdge, wrapAround };

// dx, dy positive move the content right and down.
Task<QImage> offsetImage(QImage image, int dx, int dy, PixelFrame frame, const FilterRunContext& context,
                         OffsetUndefined fill);
QByteArray offsetPixels(const QByteArray& bytes, int width, int height, int dx, int dy, OffsetUndefined fill,
                        PixelFrame frame);

}  // namespace vd
