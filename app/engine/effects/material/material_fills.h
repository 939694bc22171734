// The fills every finish lays over the body: a colour at an alpha, and a paint kept where the
// body already is (source-atop).
#pragma once

#include "framework/canvas/canvas.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vd {

inline std::uint32_t withAlpha(std::uint32_t argb, double alpha) {
    return (std::uint32_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)) << 24) | (argb & 0x00FFFFFFu);
}

inline void fillAtop(Canvas& canvas, const QRectF& rect, Paint paint) {
    paint.blendMode = BlendMode::srcATop;
    canvas.drawRect(rect, paint);
}

}  // namespace vd
