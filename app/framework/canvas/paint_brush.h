// A paint's colour or shader as a QBrush, for drawing that QPainter does itself (text).
#pragma once

#include "framework/canvas/paint.h"

#include <QBrush>

namespace vd {

// Gradients and image shaders become the matching Qt brush (a decal edge pads, a fragment
// program falls back to the paint's colour); the paint's alpha scales the result.
QBrush toQBrush(const Paint& paint);

}  // namespace vd
